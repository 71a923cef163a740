// Checks a run draw against its permanent record, on the database the program uses
// (KVEX.INI beside the program, or in the folder given with --pasta). Prints one finding
// per line; exit status 0 when everything matches, 1 otherwise, so that support can
// script it.

#include "db/TCaminho.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TAuditoriaSorteio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <exception>

namespace {
// Connects with TDm and runs TAuditoriaSorteio::Verificar for one draw, inside a transaction taken
// from the same TDm. It prints each finding and then a final verdict. The return value is the exit
// status: 0 only when r.confere is true, and 1 on a mismatch or when the connection fails.
int Verificar(int pSorteio, QTextStream& pSaida) {
    TDm dm;
    if (!dm.ConectarBancoKVEX()) {
        pSaida << "Não foi possível conectar ao banco de dados " << dm.GetDataBaseName() << " (configuração em "
               << dm.GetArquivoIni() << ").\n";
        return 1;
    }
    TTransacaoPropria trans(dm.GetTransaction());
    TQueryEmprestada q(dm.GetQuery(trans.get()));
    const TAuditoriaSorteio::TResultado r = TAuditoriaSorteio::Verificar(*q, pSorteio);
    for (const QString& linha : r.linhas)
        pSaida << linha << '\n';
    pSaida << (r.confere ? "CONFERE: o sorteio está como foi registrado.\n"
                         : "NÃO CONFERE: o sorteio não está como foi registrado.\n");
    return r.confere ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorteio-kvex-auditoria"));
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Confere um sorteio realizado com o seu registro permanente."));
    opcoes.addHelpOption();
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta do KVEX.INI e, quando ele não diz outra, do banco."),
                                   QStringLiteral("pasta"));
    opcoes.addOption(pasta);
    opcoes.addPositionalArgument(QStringLiteral("sorteio"), QStringLiteral("Número do sorteio."));
    opcoes.process(app);
    QTextStream saida(stdout);
    bool ok = false;
    // value(0) is empty when no number was given, so ok comes back false. Text such as 12a also
    // fails, and zero or negative numbers are refused below.
    const int sorteio = opcoes.positionalArguments().value(0).toInt(&ok);
    if (opcoes.positionalArguments().size() != 1 || !ok || sorteio <= 0) {
        saida << "Uso: sorteio-kvex-auditoria [--pasta <pasta do KVEX.INI>] <número do sorteio>\n";
        return 1;
    }
    // --pasta sets both the program folder and the data folder before Verificar connects.
    // KVEX.INI, and by default the database, are then looked up there.
    if (opcoes.isSet(pasta)) {
        TCaminho::FixarPrograma(opcoes.value(pasta));
        TCaminho::FixarDados(opcoes.value(pasta));
    }
    // Usage, errors and findings all go to standard output. An exception from the database layer
    // becomes one Erro line and exit status 1.
    try {
        return Verificar(sorteio, saida);
    } catch (const std::exception& e) {
        saida << "Erro: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}
