/*
 * Keeps the winner notices in the avisosorteio table, made on first use, and tracks each notice's
 * attempts until it is sent. Registrar writes in the caller's transaction, so the notice commits
 * with its draw; every other call runs in a transaction of its own and commits it. A sender takes
 * AEnviar's list and calls IniciarTentativa before each attempt, then Enviado or Falhou. AEnviar
 * skips a notice until its wait after the last attempt has passed.
 */
#include "commands/TAvisosPendentes.h"

#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TTransacao.h"
#include "util/TRelogio.h"

namespace {
// The body travels as UTF-8 bytes in a binary blob: no character set of the hotel
// database (WIN1252, NONE) can alter it on the way in or out.
const char* const kCriar = "CREATE TABLE avisosorteio (\n"
                           "  sor_codigo INTEGER NOT NULL PRIMARY KEY,\n"
                           "  avs_assunto VARCHAR(200),\n"
                           "  avs_corpo BLOB SUB_TYPE 0,\n"
                           "  avs_criado TIMESTAMP,\n"
                           "  avs_tentativas INTEGER DEFAULT 0 NOT NULL,\n"
                           "  avs_ultimatentativa TIMESTAMP,\n"
                           "  avs_ultimoerro VARCHAR(500),\n"
                           "  avs_enviado TIMESTAMP)";

QString Agora() { return TSQL::ToStr(TRelogio::Agora(), QStringLiteral("NULL")); }

// Seconds a notice waits after its last attempt: kEsperaSegundos after the first, doubled
// after each further failure up to a day. A mail server down for weeks would otherwise have
// every notice of those weeks sent again at every refresh of the draw server, each attempt
// costing statements, a connection and a row update, more of them every day.
QString Espera() {
    // An SQL expression over each row's avs_tentativas. With t attempts the exponent is t-1, never
    // below 0 and capped at 12: t=1 waits kEsperaSegundos, t=3 waits four times that. The result
    // never exceeds kEsperaMaximaSegundos.
    return QStringLiteral("CAST(MINVALUE(%1 * POWER(2, MINVALUE(MAXVALUE(avs_tentativas - 1, 0), 12)), %2) AS INTEGER)")
        .arg(TAvisosPendentes::kEsperaSegundos)
        .arg(TAvisosPendentes::kEsperaMaximaSegundos);
}

QString Onde(int pSorteio) { return QStringLiteral(" WHERE sor_codigo = ") + QString::number(pSorteio); }

bool TabelaExiste(TQuery& q) {
    // Firebird stores unquoted names in upper case, so the table created as avisosorteio is looked
    // up as AVISOSORTEIO.
    q.SQL() = QStringList{QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"),
                          QStringLiteral(" WHERE RDB$RELATION_NAME = 'AVISOSORTEIO'")};
    q.Open();
    const bool existe = q.Fields(0).AsInteger() > 0;
    q.Close();
    return existe;
}

TAvisoSorteio Ler(const TQuery& q) {
    TAvisoSorteio a;
    a.sorteio = q.FieldByName(QStringLiteral("sor_codigo")).AsInteger();
    a.assunto = q.FieldByName(QStringLiteral("avs_assunto")).AsString();
    a.corpo = QString::fromUtf8(q.FieldByName(QStringLiteral("avs_corpo")).AsVariant().toByteArray());
    a.registrado = true;
    return a;
}
} // namespace

void TAvisosPendentes::CriarTabela() {
    // The check and the CREATE run in a transaction of their own, committed whether or not the
    // table had to be made.
    TTransacaoPropria t(Dm().GetTransaction());
    {
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        if (TabelaExiste(*q)) {
            t->Commit();
            return;
        }
        q->SQL() = QStringList{QString::fromLatin1(kCriar)};
        q->ExecSQL();
    }
    t->Commit();
}

void TAvisosPendentes::Executar(const QString& pSql) {
    CriarTabela();
    TTransacaoPropria t(Dm().GetTransaction());
    {
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        q->SQL() = QStringList{pSql};
        q->ExecSQL();
    }
    t->Commit();
}

void TAvisosPendentes::Registrar(TQuery& pQry, const TAvisoSorteio& pAviso) {
    CriarTabela();
    // The query borrows the caller's transaction and nothing is committed here: the row becomes
    // permanent only when the draw's transaction commits.
    TQueryEmprestada q(Dm().GetQuery(pQry.Transaction()));
    // UPDATE OR INSERT MATCHING sor_codigo keeps one row per draw: registering the same draw again
    // overwrites subject, body and creation time, and sets the attempts back to 0.
    q->SQL() = QStringList{QStringLiteral("UPDATE OR INSERT INTO avisosorteio"),
                           QStringLiteral(" (sor_codigo, avs_assunto, avs_corpo, avs_criado, avs_tentativas)"),
                           QStringLiteral(" VALUES (") + QString::number(pAviso.sorteio) + QStringLiteral(", ") +
                               TSQL::ToStr(pAviso.assunto, false, 200) + QStringLiteral(", :corpo, ") + Agora() +
                               QStringLiteral(", 0)"),
                           QStringLiteral(" MATCHING (sor_codigo)")};
    // The body goes in as a parameter of UTF-8 bytes into the binary blob, and Ler decodes it with
    // fromUtf8.
    q->ParamByName(QStringLiteral("corpo")) = pAviso.corpo.toUtf8();
    q->ExecSQL();
}

QList<TAvisoSorteio> TAvisosPendentes::AEnviar() {
    CriarTabela();
    TTransacaoPropria t(Dm().GetTransaction());
    QList<TAvisoSorteio> avisos;
    {
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        // Unsent notices that were never tried, or whose wait after the last attempt has passed,
        // lowest draw code first.
        q->SQL() = QStringList{QStringLiteral("SELECT sor_codigo, avs_assunto, avs_corpo FROM avisosorteio"),
                               QStringLiteral(" WHERE avs_enviado IS NULL"),
                               QStringLiteral("   AND (avs_ultimatentativa IS NULL OR DATEADD(") + Espera() +
                                   QStringLiteral(" SECOND TO avs_ultimatentativa) <= ") + Agora() + u')',
                               QStringLiteral(" ORDER BY sor_codigo")};
        for (q->Open(); !q->Eof(); q->Next())
            avisos << Ler(*q);
        q->Close();
    }
    t->Commit();
    return avisos;
}

void TAvisosPendentes::IniciarTentativa(int pSorteio) {
    // Counted before the attempt, so an attempt that is cut short still pushes the next one back.
    Executar(QStringLiteral("UPDATE avisosorteio SET avs_tentativas = avs_tentativas + 1, avs_ultimatentativa = ") +
             Agora() + Onde(pSorteio));
}

void TAvisosPendentes::Enviado(int pSorteio) {
    Executar(QStringLiteral("UPDATE avisosorteio SET avs_enviado = ") + Agora() + QStringLiteral(", avs_ultimoerro = NULL") +
             Onde(pSorteio));
}

void TAvisosPendentes::Falhou(int pSorteio, const QString& pErro) {
    // A blank error text is replaced, so a failure never records an empty reason.
    const QString erro = pErro.trimmed().isEmpty() ? QStringLiteral("falha sem descrição") : pErro;
    Executar(QStringLiteral("UPDATE avisosorteio SET avs_ultimoerro = ") + TSQL::ToStr(erro, false, 500) + Onde(pSorteio));
}

int TAvisosPendentes::QuantidadePendente() {
    CriarTabela();
    TTransacaoPropria t(Dm().GetTransaction());
    int n = 0;
    {
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        q->SQL() = QStringList{QStringLiteral("SELECT COUNT(*) FROM avisosorteio WHERE avs_enviado IS NULL")};
        q->Open();
        n = q->Fields(0).AsInteger();
        q->Close();
    }
    t->Commit();
    return n;
}

TAvisosPendentes::TEstado TAvisosPendentes::Estado(int pSorteio) {
    CriarTabela();
    TTransacaoPropria t(Dm().GetTransaction());
    TEstado e;
    {
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        q->SQL() = QStringList{
            QStringLiteral("SELECT avs_tentativas, avs_ultimoerro, avs_enviado FROM avisosorteio") + Onde(pSorteio)};
        q->Open();
        // existe is set only when the draw has a row; otherwise e is returned as it was
        // constructed.
        if (!q->Eof()) {
            e.existe = true;
            e.tentativas = q->Fields(0).AsInteger();
            e.ultimoErro = q->Fields(1).AsString();
            e.enviado = !q->Fields(2).IsNull();
        }
        q->Close();
    }
    t->Commit();
    return e;
}
