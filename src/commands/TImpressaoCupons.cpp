#include "commands/TImpressaoCupons.h"

#include "commands/TLayoutCupom.h"
#include "db/TCaminho.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "output/TAnsi.h"
#include "output/TEnvioImpressora.h"
#include "output/TImpressoraNaoFiscal.h"
#include "output/TMsgs.h"
#include "output/TProgresso.h"
#include "records/TCupomSorteio.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace {

// More runs of numbers than this would not fit a message box.
constexpr int kMaxFaixas = 10;

// The copy is what the printer gets, in its code page, so it can be compared byte for
// byte. The Debug folder is made by whoever turns the switch on.
void SalvarCopiaDebug(const QStringList& pLinhas, int pCupomCod) {
    const QString caminho = TCaminho::Programa() + QStringLiteral("Debug/cupom") + QString::number(pCupomCod) +
                            QStringLiteral(".txt");
    QByteArray conteudo;
    for (const QString& linha : pLinhas)
        conteudo += TAnsi::Codificar(linha) + "\r\n";
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho).toStdString());
}

} // namespace

void TImpressaoCupons::Imprimir(const QList<const TCupomSorteio*>& pCupons) {
    QList<const TCupomSorteio*> pendentes = pCupons;
    for (;;) {
        Tentar(pendentes);
        if (fNaoImpressos.isEmpty() || !Avisar())
            return;
        // What was left out is always the tail of the list.
        pendentes = pendentes.mid(pendentes.size() - fNaoImpressos.size());
    }
}

// The settings are read once for the run; every coupon's bytes are built here, on the
// thread that owns the database, and handed to the sending thread one by one.
void TImpressaoCupons::Tentar(const QList<const TCupomSorteio*>& pCupons) {
    fNaoImpressos.clear();
    fFalha = TFalhaImpressora::Nenhuma;
    if (pCupons.isEmpty())
        return;
    const QString ini = TCaminho::IniKVEX();
    const bool debug = TIni::ReadBool(ini, QStringLiteral("BD"), QStringLiteral("DEBUG"), false, true);
    // An empty name sends the coupons to the default printer.
    const QString nome = TIni::ReadStr(ini, QStringLiteral("CFG"), QStringLiteral("IMPGOF"), {}, true).trimmed();
    const QString corte = TImpressoraNaoFiscal::Guilhotina();
    TQueryEmprestada qry(Dm().GetQuery());
    TLayoutCupom layout(qry.get());
    TProgresso progresso(QStringLiteral("Imprimindo cupons..."), int(pCupons.size()));
    TEnvioImpressora envio(nome, QStringLiteral("Cupons de sorteio"));
    envio.SetCancelado([&progresso] { return progresso.Cancelado(); });
    for (const TCupomSorteio* cupom : pCupons) {
        if (progresso.Cancelado()) {
            envio.Cancelar();
            break;
        }
        const QStringList linhas = layout.Montar(*cupom);
        if (debug)
            SalvarCopiaDebug(linhas, cupom->Codigo());
        if (!envio.Enviar(TLayoutCupom::Bytes(linhas, corte)))
            break;
        progresso.Passo();
    }
    const int impressos = envio.Concluir();
    fFalha = envio.Falha();
    fImpressora = envio.Impressora();
    fDetalhe = envio.Detalhe();
    if (impressos < pCupons.size() && fFalha == TFalhaImpressora::Nenhuma)
        fFalha = TFalhaImpressora::Cancelada;
    for (qsizetype i = impressos; i < pCupons.size(); ++i)
        fNaoImpressos << pCupons[i]->Codigo();
}

// "No" is the default: a printer that stays away is not asked again and again by Enter.
bool TImpressaoCupons::Avisar() {
    const bool um = fNaoImpressos.size() == 1;
    const QString numeros = (um ? QStringLiteral("Cupom não impresso: ") : QStringLiteral("Cupons não impressos: ")) +
                            Faixas(fNaoImpressos);
    if (fFalha == TFalhaImpressora::Cancelada) {
        TMsgs::Info(QStringLiteral("Impressão cancelada.\r\n") + numeros);
        return false;
    }
    return TMsgs::Confirma(Motivo(fFalha, fImpressora, fDetalhe) + QStringLiteral("\r\n") + numeros +
                               (um ? QStringLiteral("\r\nDeseja imprimi-lo novamente?")
                                   : QStringLiteral("\r\nDeseja imprimi-los novamente?")),
                           2, TMsgs::IconePergunta);
}

QString TImpressaoCupons::Motivo(TFalhaImpressora pFalha, const QString& pImpressora, const QString& pDetalhe) {
    const QString nome = u'"' + pImpressora + u'"';
    switch (pFalha) {
    case TFalhaImpressora::SemImpressora:
        return QStringLiteral("Nenhuma impressora foi informada no KVEX.INI (IMPGOF) e não há impressora padrão.");
    case TFalhaImpressora::NaoEncontrada:
        return QStringLiteral("A impressora %1 não foi encontrada.").arg(nome);
    case TFalhaImpressora::NaoResponde:
        return pImpressora.isEmpty() ? QStringLiteral("O servidor de impressão não está respondendo.")
                                     : QStringLiteral("A impressora %1 não está respondendo.").arg(nome);
    case TFalhaImpressora::FilaCheia:
        return QStringLiteral("A fila da impressora %1 continua cheia.").arg(nome);
    case TFalhaImpressora::Recusada:
        return QStringLiteral("A impressora %1 recusou a impressão: %2").arg(nome, pDetalhe);
    case TFalhaImpressora::Cancelada:
        return QStringLiteral("Impressão cancelada.");
    case TFalhaImpressora::Nenhuma:
        break;
    }
    return {};
}

QString TImpressaoCupons::Faixas(const QList<int>& pNumeros) {
    QStringList faixas;
    qsizetype i = 0;
    while (i < pNumeros.size() && faixas.size() < kMaxFaixas) {
        qsizetype fim = i;
        while (fim + 1 < pNumeros.size() && pNumeros[fim + 1] == pNumeros[fim] + 1)
            ++fim;
        faixas << (fim == i ? QString::number(pNumeros[i])
                            : QStringLiteral("%1 a %2").arg(pNumeros[i]).arg(pNumeros[fim]));
        i = fim + 1;
    }
    QString texto = faixas.join(QStringLiteral(", "));
    if (i < pNumeros.size())
        texto += QStringLiteral(" e mais %1").arg(pNumeros.size() - i);
    return texto;
}
