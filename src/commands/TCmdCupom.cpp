/*
 * Generates the coupons of qualifying stays in a transaction of its own, offers to print them, and
 * prints stored coupons again by number, by range or as this computer's last run. GerarCupons
 * locks generation through TGeradorCupons, runs it and commits. It then writes the lowest and
 * highest code of the run to the local ini file under CFG/ULTIMOLOTE and asks about printing.
 * UltimoLote reads that pair back: ImprimirFaixa offers it as defaults and ImprimirUltimoLote
 * prints it directly. Every printing path ends in ImprimirLista, which hands the list to
 * TImpressaoCupons.
 */
#include "commands/TCmdCupom.h"

#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "commands/TGeradorCupons.h"
#include "commands/TImpressaoCupons.h"
#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"
#include "util/TString.h"

#include <QVariant>
#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// One text for two outcomes: the generator reported nothing to write, or it committed a run that
// produced an empty list.
const QString kNenhumCupom = QStringLiteral("Nenhum cupom gerado.");

} // namespace

void TCmdCupom::GerarCupons(int pUsuario, bool pAbrindoConta) { GerarCupons(0, pUsuario, pAbrindoConta); }

// The run has a transaction of its own: the progress window lets the event loop run, and
// with it the main window's refresh cycle, which commits and rolls back the default one.
void TCmdCupom::GerarCupons(int pEsaCodigo, int pUsuario, bool pAbrindoConta) {
    // Selection and writing use two queries on this one transaction, so everything read and
    // written in the run is committed or rolled back together.
    TTransacaoPropria trans(Dm().GetTransaction());
    TQueryEmprestada selecao(Dm().GetQuery(trans.get()));
    TQueryEmprestada gravacao(Dm().GetQuery(trans.get()));
    TGenericList<TCupomSorteio> cupons;
    bool gravados = false;
    TGeradorCupons gerador(selecao.get(), gravacao.get());
    // The generator calls back here with the apartment, check-in date and night count. That opens
    // a Yes/No dialog, with its second button as the default.
    gerador.SetConfirmarEstadia(&TCmdCupom::ConfirmarEstadiaLonga);
    try {
        // A false answer means another computer holds the generation lock. The roll back ends this
        // transaction before the warning waits on the user.
        if (!gerador.Travar()) {
            trans->RollbackSilencioso();
            TMsgs::Atencao(QStringLiteral("Há cupons sendo gerados em outro computador neste momento.\r\n"
                                          "Aguarde o término e tente novamente."));
            return;
        }
        const bool acompanhantes = TConfigSorteio::GetInstance().gerarCupomAcompanhante();
        // A false answer means nothing was written, so the transaction is rolled back instead of
        // committed.
        if (!gerador.Gerar(pEsaCodigo, pUsuario, acompanhantes, cupons)) {
            trans->RollbackSilencioso();
            TMsgs::Info(kNenhumCupom);
            return;
        }
        trans->Commit();
        // Marks the commit so that the catch below can tell a refused generation from a printing
        // failure.
        gravados = true;
        // Gerar may answer true and still leave the list empty; the commit has already happened by
        // then.
        if (cupons.IsEmpty()) {
            TMsgs::Info(kNenhumCupom);
            return;
        }
        // The range is stored before printing is offered, so the batch can still be reprinted if
        // the user declines or printing fails.
        GuardarUltimoLote(cupons);
        OferecerImpressao(cupons, pAbrindoConta);
    } catch (const std::exception& e) {
        // Before the commit the run is undone whole, and the user is told why, with the guest
        // whose data the database refused, or he would press "Gerar" again and again; after it
        // the coupons are stored for good and only the printing went wrong.
        if (!gravados) {
            trans->RollbackSilencioso();
            // The generator still knows which guest it was handling when the database refused; the
            // value is empty when there was no guest.
            const QString hospede = gerador.HospedeEmCurso();
            TMsgs::Stop(QStringLiteral("Nenhum cupom foi gerado: ") +
                        (hospede.isEmpty() ? QStringLiteral("o banco de dados recusou a geração.")
                                           : QStringLiteral("o banco de dados recusou os cupons do hóspede %1.").arg(hospede)) +
                        QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
            return;
        }
        TMsgs::Atencao(QStringLiteral("Os cupons foram gravados, mas não foi possível imprimi-los.\r\n") +
                       QString::fromUtf8(e.what()));
    }
}

void TCmdCupom::OferecerImpressao(const TGenericList<TCupomSorteio>& pCupons, bool pAbrindoConta) {
    // Only each guest's first coupon is printed when an account is being opened and the setting is
    // on.
    const bool soPrimeiro = pAbrindoConta && TConfigSorteio::GetInstance().impApenasPrimieroCupom();
    const QString texto = QString::number(pCupons.Count()) + QStringLiteral(" cupom(ns) gerado(s) com sucesso.\r\n") +
                          (soPrimeiro ? QStringLiteral("Deseja imprimir o primeiro cupom de cada hóspede agora?")
                                      : QStringLiteral("Deseja imprimir agora?"));
    if (!TMsgs::Confirma(texto, 1, TMsgs::IconePergunta))
        return;
    QList<const TCupomSorteio*> imprimir;
    // Starts empty, so the first coupon never matches and is always kept.
    std::optional<int> ultimoHospede;
    for (const TCupomSorteio* cupom : pCupons) {
        // Skipping relies on each guest's coupons being next to each other in the list. With
        // guests 7, 7, 9, 7, the first, third and fourth coupons print.
        if (soPrimeiro && ultimoHospede == cupom->PshCod())
            continue;
        imprimir << cupom;
        ultimoHospede = cupom->PshCod();
    }
    ImprimirLista(imprimir);
}

void TCmdCupom::ImprimirLista(const QList<const TCupomSorteio*>& pCupons) { TImpressaoCupons().Imprimir(pCupons); }

bool TCmdCupom::ConfirmarEstadiaLonga(const QString& pApto, const QDateTime& pEntrada, int pNoites) {
    return TMsgs::Confirma(QStringLiteral("A estadia do apartamento %1, com entrada em %2, tem %3 diárias.\r\n"
                                          "Deseja gerar os cupons desta estadia?")
                               .arg(pApto, pEntrada.toString(QStringLiteral("dd/MM/yyyy")))
                               .arg(pNoites),
                           2, TMsgs::IconePergunta);
}

// This computer's last run, so that it can be printed again from the coupon list.
void TCmdCupom::GuardarUltimoLote(const TGenericList<TCupomSorteio>& pCupons) {
    // Starting at INT_MAX lets the first code lower it. For codes 120 to 135 the value written is
    // "120-135". The list is never empty here, because the caller returns first on an empty list.
    int primeiro = INT_MAX;
    int ultimo = 0;
    for (const TCupomSorteio* cupom : pCupons) {
        primeiro = qMin(primeiro, cupom->Codigo());
        ultimo = qMax(ultimo, cupom->Codigo());
    }
    TIni::Write(TCaminho::IniKVEX(), QStringLiteral("CFG"), QStringLiteral("ULTIMOLOTE"),
                QStringLiteral("%1-%2").arg(primeiro).arg(ultimo));
}

void TCmdCupom::ImprimirCupom() {
    QVariant valor = QString();
    if (!TMsgs::PegarValor(QStringLiteral("Reimprimir Cupom"),
                           QStringLiteral("Informe o número do cupom que deseja reimprimir."), valor, true))
        return;
    // Text that is not a number gives 0, and so does a number outside 1..INT_MAX. The lookup then
    // refuses 0 as a coupon that does not exist.
    const qint64 numero = valor.toLongLong();
    ImprimirCupom(numero > 0 && numero <= INT_MAX ? int(numero) : 0);
}

void TCmdCupom::ImprimirCupom(int pCupomCod) {
    const QVariant achado =
        Dm().GetCod(QStringLiteral("SELECT cps_codigo FROM cupomsorteio WHERE cps_codigo = ") + QString::number(pCupomCod));
    bool ok = false;
    // A NULL or empty result fails toInt. It leaves ok false and reaches the same "does not exist"
    // message as code 0.
    int codigo = TString::VarParaTexto(achado).toInt(&ok);
    if (!ok || codigo <= 0) {
        TMsgs::Stop(QStringLiteral("Número do cupom informado não existe."));
        return;
    }
    TCupomSorteio cupom(pCupomCod, nullptr);
    cupom.Carregar();
    ImprimirCupom(cupom);
}

void TCmdCupom::ImprimirCupom(const TCupomSorteio& pCupom) { ImprimirLista({&pCupom}); }

// The numbers offered are this computer's last run: the one to print again when the printer
// lost part of it.
void TCmdCupom::ImprimirFaixa() {
    const QString titulo = QStringLiteral("Reimprimir Cupons");
    const auto [primeiro, ultimo] = UltimoLote();
    // A default is offered only when a last batch is stored.
    QVariant de = primeiro > 0 ? QString::number(primeiro) : QString();
    if (!TMsgs::PegarValor(titulo, QStringLiteral("Informe o número do primeiro cupom."), de, true))
        return;
    // The last number of the batch is suggested only if the user kept its first number. Otherwise
    // the suggested end is the start, giving a one-coupon range. With a stored 120-135, keeping
    // 120 offers 135, while typing 125 offers 125.
    QVariant ate = primeiro > 0 && de.toLongLong() == primeiro ? QVariant(QString::number(ultimo)) : de;
    if (!TMsgs::PegarValor(titulo, QStringLiteral("Informe o número do último cupom."), ate, true))
        return;
    // Clamped to 0..INT_MAX so negative or oversized input cannot wrap around when cast to int.
    auto numero = [](const QVariant& v) { return int(qBound(qint64(0), v.toLongLong(), qint64(INT_MAX))); };
    ImprimirFaixa(numero(de), numero(ate));
}

void TCmdCupom::ImprimirFaixa(int pDe, int pAte) {
    TQueryEmprestada qry(Dm().GetQuery());
    // Ordering the bounds lets either order work: 135 and 120 give BETWEEN 120 AND 135.
    qry->SQL() = QStringList{QStringLiteral("SELECT * FROM cupomsorteio"),
                             QStringLiteral(" WHERE cps_codigo BETWEEN %1 AND %2").arg(qMin(pDe, pAte)).arg(qMax(pDe, pAte)),
                             QStringLiteral(" ORDER BY cps_codigo")};
    qry->Open();
    TGenericList<TCupomSorteio> cupons;
    for (; !qry->Eof(); qry->Next()) {
        // The list owns each coupon. The raw pointers gathered below stay valid while cupons
        // lives, which covers the ImprimirLista call.
        auto cupom = std::make_unique<TCupomSorteio>();
        cupom->SetaClasseDB(*qry);
        cupons.Add(std::move(cupom));
    }
    qry->Close();
    if (cupons.IsEmpty()) {
        TMsgs::Stop(QStringLiteral("Nenhum cupom encontrado de %1 a %2.").arg(qMin(pDe, pAte)).arg(qMax(pDe, pAte)));
        return;
    }
    QList<const TCupomSorteio*> lista;
    for (const TCupomSorteio* cupom : cupons)
        lista << cupom;
    ImprimirLista(lista);
}

std::pair<int, int> TCmdCupom::UltimoLote() {
    // A value such as "120-135" splits into two parts. A missing or non-numeric part reads as 0
    // and makes the whole answer (0, 0).
    const QStringList faixa =
        TIni::ReadStr(TCaminho::IniKVEX(), QStringLiteral("CFG"), QStringLiteral("ULTIMOLOTE")).split(u'-');
    const int de = faixa.value(0).toInt();
    const int ate = faixa.value(1).toInt();
    return de > 0 && ate > 0 ? std::pair{de, ate} : std::pair{0, 0};
}

void TCmdCupom::ImprimirUltimoLote() {
    const auto [de, ate] = UltimoLote();
    // Checking only the first number is enough, because UltimoLote zeroes both numbers together.
    if (de <= 0) {
        TMsgs::Info(QStringLiteral("Nenhum lote de cupons foi gerado neste computador."));
        return;
    }
    ImprimirFaixa(de, ate);
}
