#include "commands/TAvisoGanhador.h"

#include "db/TDm.h"
#include "output/TEmail.h"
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
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TAvisoGanhador::Enviar(TSorteio& pSorteio) {
    const TConfigSorteio& config = TConfigSorteio::GetInstance();
    if (config.nomeResponsavel().isEmpty() || config.emailResponsavel().isEmpty())
        return;
    TEmail::EnviarEmail(Assunto(pSorteio), config.nomeResponsavel(), config.emailResponsavel(), Corpo(pSorteio));
}
