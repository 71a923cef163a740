#include "commands/TCmdCupom.h"

#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "commands/TGeradorCupons.h"
#include "commands/TLayoutCupom.h"
#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TAnsi.h"
#include "output/TFuncao.h"
#include "output/TMsgs.h"
#include "output/TProgresso.h"
#include "output/TRAWPrinter.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"
#include "util/TString.h"

#include <QFile>
#include <QVariant>
#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

const QString kNenhumCupom = QStringLiteral("Nenhum cupom gerado.");

} // namespace

void TCmdCupom::GerarCupons(int pUsuario, bool pAbrindoConta) { GerarCupons(0, pUsuario, pAbrindoConta); }

// The run has a transaction of its own: the progress window lets the event loop run, and
// with it the main window's refresh cycle, which commits and rolls back the default one.
void TCmdCupom::GerarCupons(int pEsaCodigo, int pUsuario, bool pAbrindoConta) {
    TTransacaoPropria trans(Dm().GetTransaction());
    TQueryEmprestada selecao(Dm().GetQuery(trans.get()));
    TQueryEmprestada gravacao(Dm().GetQuery(trans.get()));
    TGenericList<TCupomSorteio> cupons;
    bool gravados = false;
    try {
        TGeradorCupons gerador(selecao.get(), gravacao.get());
        if (!gerador.Travar()) {
            trans->RollbackSilencioso();
            TMsgs::Atencao(QStringLiteral("Há cupons sendo gerados em outro computador neste momento.\r\n"
                                          "Aguarde o término e tente novamente."));
            return;
        }
        const bool acompanhantes = TConfigSorteio::GetInstance().gerarCupomAcompanhante();
        if (!gerador.Gerar(pEsaCodigo, pUsuario, acompanhantes, cupons)) {
            trans->RollbackSilencioso();
            TMsgs::Info(kNenhumCupom);
            return;
        }
        trans->Commit();
        gravados = true;
        if (cupons.IsEmpty()) {
            TMsgs::Info(kNenhumCupom);
            return;
        }
        OferecerImpressao(cupons, pAbrindoConta);
    } catch (const std::exception& e) {
        // Before the commit the run is undone whole and ends without a message; after it the
        // coupons are stored for good and only the printing went wrong, which the user must know.
        if (!gravados) {
            trans->RollbackSilencioso();
            return;
        }
        TMsgs::Atencao(QStringLiteral("Os cupons foram gravados, mas não foi possível imprimi-los.\r\n") +
                       QString::fromUtf8(e.what()));
    }
}

void TCmdCupom::OferecerImpressao(const TGenericList<TCupomSorteio>& pCupons, bool pAbrindoConta) {
    const bool soPrimeiro = pAbrindoConta && TConfigSorteio::GetInstance().impApenasPrimieroCupom();
    const QString texto = QString::number(pCupons.Count()) + QStringLiteral(" cupom(ns) gerado(s) com sucesso.\r\n") +
                          (soPrimeiro ? QStringLiteral("Deseja imprimir o primeiro cupom de cada hóspede agora?")
                                      : QStringLiteral("Deseja imprimir agora?"));
    if (!TMsgs::Confirma(texto, 1, TMsgs::IconePergunta))
        return;
    QList<const TCupomSorteio*> imprimir;
    std::optional<int> ultimoHospede;
    for (const TCupomSorteio* cupom : pCupons) {
        if (soPrimeiro && ultimoHospede == cupom->PshCod())
            continue;
        imprimir << cupom;
        ultimoHospede = cupom->PshCod();
    }
    ImprimirLista(imprimir);
}

// A printer that cannot be reached is told once for the whole list, not once a coupon.
void TCmdCupom::ImprimirLista(const QList<const TCupomSorteio*>& pCupons) {
    std::optional<TProgresso> progresso;
    if (pCupons.size() > TGeradorCupons::kMinimoProgresso)
        progresso.emplace(QStringLiteral("Imprimindo cupons..."), int(pCupons.size()));
    int falhas = 0;
    for (const TCupomSorteio* cupom : pCupons) {
        if (!Imprimir(*cupom))
            ++falhas;
        if (progresso) {
            progresso->Passo();
            if (progresso->Cancelado())
                break;
        }
    }
    if (falhas > 0)
        AvisarFalhaImpressora(falhas);
}

void TCmdCupom::ImprimirCupom() {
    QVariant valor = QString();
    if (!TMsgs::PegarValor(QStringLiteral("Reimprimir Cupom"),
                           QStringLiteral("Informe o número do cupom que deseja reimprimir."), valor, true))
        return;
    const qint64 numero = valor.toLongLong();
    ImprimirCupom(numero > 0 && numero <= INT_MAX ? int(numero) : 0);
}

void TCmdCupom::ImprimirCupom(int pCupomCod) {
    const QVariant achado =
        Dm().GetCod(QStringLiteral("SELECT cps_codigo FROM cupomsorteio WHERE cps_codigo = ") + QString::number(pCupomCod));
    bool ok = false;
    int codigo = TString::VarParaTexto(achado).toInt(&ok);
    if (!ok || codigo <= 0) {
        TMsgs::Stop(QStringLiteral("Número do cupom informado não existe."));
        return;
    }
    TCupomSorteio cupom(pCupomCod, nullptr);
    cupom.Carregar();
    ImprimirCupom(cupom);
}

void TCmdCupom::ImprimirCupom(const TCupomSorteio& pCupom) {
    if (!Imprimir(pCupom))
        AvisarFalhaImpressora(1);
}

QStringList TCmdCupom::Linhas(const TCupomSorteio& pCupom) {
    TQueryEmprestada qry(Dm().GetQuery());
    return TLayoutCupom(qry.get()).Montar(pCupom);
}

bool TCmdCupom::Imprimir(const TCupomSorteio& pCupom) {
    const QStringList linhas = Linhas(pCupom);
    const QString ini = TCaminho::IniKVEX();
    if (TIni::ReadBool(ini, QStringLiteral("BD"), QStringLiteral("DEBUG"), false, true))
        SalvarCopiaDebug(linhas, pCupom.Codigo());
    TRAWPrinter impressora;
    // An empty name sends the job to the default printer.
    impressora.SetPrinterName(TIni::ReadStr(ini, QStringLiteral("CFG"), QStringLiteral("IMPGOF"), {}, true).trimmed());
    TFuncao::ImprimirMatricial({&impressora, linhas, TTipoImpMatricial::timNone});
    return impressora.Enviado();
}

// The copy is what the printer gets, in its code page, so it can be compared byte for
// byte. The Debug folder is made by whoever turns the switch on.
void TCmdCupom::SalvarCopiaDebug(const QStringList& pLinhas, int pCupomCod) {
    const QString caminho = TCaminho::Programa() + QStringLiteral("Debug/cupom") + QString::number(pCupomCod) +
                            QStringLiteral(".txt");
    QByteArray conteudo;
    for (const QString& linha : pLinhas)
        conteudo += TAnsi::Codificar(linha) + "\r\n";
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho).toStdString());
}

void TCmdCupom::AvisarFalhaImpressora(int pQuantidade) {
    TMsgs::Atencao(pQuantidade == 1
                       ? QStringLiteral("Não foi possível enviar o cupom para a impressora.")
                       : QStringLiteral("Não foi possível enviar %1 cupons para a impressora.").arg(pQuantidade));
}
