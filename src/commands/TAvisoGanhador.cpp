/*
 * Builds the HTML winner notice of an automatic draw from the draw and its winning coupon. The
 * notice is kept as pending through TAvisosPendentes, in the draw's transaction. After the commit
 * it is handed to TEnvioAvisos. Registrar belongs before the commit and Enviar after it. A coupon
 * code below 1 means nobody won, and the notice then says so.
 */
#include "commands/TAvisoGanhador.h"

#include "commands/TAvisosPendentes.h"
#include "commands/TEnvioAvisos.h"

#include "db/TDm.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"
#include "records/TSorteio.h"
#include "util/TString.h"

namespace {
QString Html(const QString& pTexto) { return pTexto.toHtmlEscaped(); }

QStringList DadosDoCupom(const TCupomSorteio& c) {
    QStringList linhas{QStringLiteral("Segue os dados do ganhador:"),
                       QStringLiteral("<p>Nº Cupom: %1</p>").arg(c.Codigo()),
                       QStringLiteral("<p>Data do Cupom %1</p>").arg(c.Data().toString(QStringLiteral("dd/MM/yyyy"))),
                       QStringLiteral("<p>Nome: %1</p>").arg(Html(c.Nome())),
                       QStringLiteral("<p>Telefones: ")};
    if (!c.Telefone1().isEmpty())
        linhas << QStringLiteral("      ") + Html(TString::FormataFone(c.Telefone1(), QString()));
    if (!c.Telefone2().isEmpty())
        linhas << QStringLiteral("       ") + Html(TString::FormataFone(c.Telefone2(), QString()));
    linhas << QStringLiteral("</p>") << QStringLiteral("<p>E-MAIL: %1</p>").arg(Html(c.EMail()))
           << QStringLiteral("<p>Endereço: %1</p>").arg(Html(c.Endereco()));
    // A zero city code leaves the label empty without querying CIDADE; otherwise the trimmed city
    // name and its state code come back joined by '/'.
    if (c.CidadeCod() != 0) {
        const QString cidade = Dm().GetCod(QStringLiteral("SELECT TRIM(CID_DESCRI)||'/'||UF_CODIGO FROM CIDADE WHERE CID_CODIGO = ") +
                                           QString::number(c.CidadeCod()))
                                   .toString();
        linhas << QStringLiteral("<p>Cidade/UF: %1</p>").arg(Html(cidade));
    } else {
        linhas << QStringLiteral("<p>Cidade/UF:</p>");
    }
    return linhas;
}
} // namespace

QString TAvisoGanhador::Assunto(const TSorteio& pSorteio) {
    return QStringLiteral("Ganhador do Sorteio Automático Nº ") + QString::number(pSorteio.Codigo());
}

QString TAvisoGanhador::Corpo(TSorteio& pSorteio) {
    QStringList linhas{QStringLiteral("O Sorteio Automático Nº %1 foi realizado com sucesso.<br/>").arg(pSorteio.Codigo())};
    if (pSorteio.CupomCod() >= 1) {
        TCupomSorteio cupom(pSorteio.CupomCod(), pSorteio.Qry());
        cupom.Carregar();
        linhas << DadosDoCupom(cupom);
    } else {
        linhas << QStringLiteral("Não houve ganhador.");
    }
    // Lines are joined with CRLF, and the body ends with one more CRLF.
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TAvisoSorteio TAvisoGanhador::Registrar(TSorteio& pSorteio) {
    TAvisoSorteio aviso;
    aviso.sorteio = pSorteio.Codigo();
    // Codes below 1 become 0, the value TAvisoSorteio uses for no winner, so later checks only
    // need cupom > 0.
    aviso.cupom = pSorteio.CupomCod() >= 1 ? pSorteio.CupomCod() : 0;
    aviso.assunto = Assunto(pSorteio);
    aviso.corpo = Corpo(pSorteio);
    if (aviso.cupom > 0) {
        TCupomSorteio cupom(aviso.cupom, pSorteio.Qry());
        cupom.Carregar();
        aviso.ganhador = cupom.Nome().trimmed();
    }
    // A failure to keep the pending row is only logged. registrado stays false, and the draw goes
    // on with a notice that lives in memory only.
    try {
        TAvisosPendentes::Registrar(*pSorteio.Qry(), aviso);
        aviso.registrado = true;
    } catch (const std::exception& e) {
        qWarning("aviso do sorteio %d não registrado: %s", aviso.sorteio, e.what());
    }
    return aviso;
}

void TAvisoGanhador::Enviar(const TAvisoSorteio& pAviso) {
    try {
        // Without a sender instance, EnviarAgora sends in the caller's thread. Either way any
        // exception is caught and logged, so the already committed draw is never affected.
        if (TEnvioAvisos* envio = TEnvioAvisos::Instancia())
            envio->Enviar(pAviso);
        else
            TEnvioAvisos::EnviarAgora(pAviso);
    } catch (const std::exception& e) {
        qWarning("aviso do sorteio %d: %s", pAviso.sorteio, e.what());
    }
}
