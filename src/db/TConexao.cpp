/*
 * Wraps one Firebird attachment. Its settings come as "name=value" lines and are turned into a DPB
 * for attaching or creating, and the attachment is handed to queries and transactions through
 * Handle. Transactions register themselves, so Close can detach them before the attachment ends. A
 * connection marked lost refuses any use through Handle until Open attaches again. Close and
 * TestConnected wait on the server inside a TChamadaBD, so the watchdog bounds them.
 */
#include "db/TConexao.h"

#include "db/EBancoDados.h"
#include "db/TChamadaBD.h"
#include "db/TFirebird.h"
#include "db/TQuery.h"
#include "db/TStatusBD.h"
#include "db/TTransacao.h"

#include <ibase.h>

using namespace Firebird;

// The connection owns its default transaction from construction on.
TConexao::TConexao() : fPadrao(std::make_unique<TTransacao>(this)) {}

TConexao::~TConexao() {
    // Close runs while the default transaction still exists, and only then is that transaction
    // destroyed.
    Close();
    fPadrao.reset();
}

QString TConexao::Param(const QString& pNome) const {
    for (const QString& linha : fParams) {
        const qsizetype igual = linha.indexOf(u'=');
        // Names are trimmed and compared ignoring case, while the value keeps its spaces. A line
        // that starts with "=" is skipped, and the first matching line wins.
        if (igual > 0 && linha.left(igual).trimmed().compare(pNome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return {};
}

QByteArray TConexao::MontarDpb(bool pCriar, const QString& pCharSet) const {
    TStatusBD st;
    IXpbBuilder* dpb = TFirebird::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    // An empty value adds no tag, so the client's default applies.
    const auto texto = [&](unsigned char pTag, const QString& pValor) {
        if (!pValor.isEmpty())
            dpb->insertString(&st, pTag, pValor.toUtf8().constData());
    };
    texto(isc_dpb_user_name, Param(QStringLiteral("user_name")));
    texto(isc_dpb_password, Param(QStringLiteral("password")));
    texto(isc_dpb_lc_ctype, Param(QStringLiteral("lc_ctype")));
    // Bounds the wait for a server that takes the TCP connection but never answers (frozen,
    // or behind a cut network); the client's default is three minutes.
    if (fTempoConexao > 0)
        dpb->insertInt(&st, isc_dpb_connect_timeout, fTempoConexao);
    if (pCriar) {
        // A new database gets 8 KB pages, SQL dialect 3 and force_write 0, so each write is not
        // forced to disk. The default character set is set only when it is given.
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_force_write, 0);
        texto(isc_dpb_set_db_charset, pCharSet);
    }
    QByteArray bytes(reinterpret_cast<const char*>(dpb->getBuffer(&st)), dpb->getBufferLength(&st));
    dpb->dispose();
    return bytes;
}

void TConexao::Open() {
    // When already attached there is nothing to do, and fPerdida stays as it is.
    if (Connected())
        return;
    if (fNome.trimmed().isEmpty())
        throw EBancoDados(QStringLiteral("Database name is missing"));
    TStatusBD st;
    const QByteArray dpb = MontarDpb(false, {});
    fAnexo = TFirebird::Provider()->attachDatabase(&st, fNome.toUtf8().constData(), dpb.size(),
                                                   reinterpret_cast<const unsigned char*>(dpb.constData()));
    // The lost flag is cleared only once attachDatabase has returned.
    fPerdida = false;
}

void TConexao::CriarBanco(const QString& pCharSet) {
    // Any current attachment is dropped first, so the new database replaces it.
    Close();
    TStatusBD st;
    const QByteArray dpb = MontarDpb(true, pCharSet);
    fAnexo = TFirebird::Provider()->createDatabase(&st, fNome.toUtf8().constData(), dpb.size(),
                                                   reinterpret_cast<const unsigned char*>(dpb.constData()));
}

// Bounded like any call: closing on a frozen server must not hang the program's exit.
void TConexao::Close() {
    if (!fAnexo)
        return;
    {
        TChamadaBD chamada(this);
        for (TTransacao* t : fTransacoes)
            t->Desanexar();
        TStatusBD::Encerrar(fAnexo, &IAttachment::detach<TStatusBD>);
    }
}

bool TConexao::TestConnected() {
    if (!fAnexo || fPerdida)
        return false;
    try {
        TChamadaBD chamada(this);
        TStatusBD st;
        // If the ping raises EBancoDados, the result is false.
        fAnexo->ping(&st);
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

bool TConexao::ConexaoPerdida(const EBancoDados& pErro) {
    static const long kPerdida[] = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                                    isc_lost_db_connection, isc_att_shutdown, isc_shutdown};
    for (long codigo : kPerdida)
        if (pErro.Contem(codigo))
            return true;
    return false;
}

// A lost connection is not touched again: its statements and transactions are only let go
// when it is opened anew, between two steps of the program, never under a running call.
IAttachment* TConexao::Handle() {
    if (fPerdida)
        throw EBancoDados(QStringLiteral("Connection lost to database"), isc_lost_db_connection, QStringLiteral("08003"));
    if (!fAnexo)
        throw EBancoDados(QStringLiteral("Database not connected"));
    return fAnexo;
}

QStringList TConexao::NomesCampos(const QString& pTabela) {
    // Reads through its own transaction, which is committed at the end, rather than through the
    // default one.
    TTransacao leitura(this);
    TQuery q(this, &leitura);
    q.SQL() << QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS")
            << QStringLiteral("WHERE RDB$RELATION_NAME = :tabela ORDER BY RDB$FIELD_POSITION");
    // The engine keeps unquoted table names in upper case, so the name is matched that way.
    q.ParamByName(QStringLiteral("tabela")) = pTabela.trimmed().toUpper();
    QStringList nomes;
    for (q.Open(); !q.Eof(); q.Next())
        nomes << q.Fields(0).AsString().trimmed();
    q.Close();
    leitura.Commit();
    return nomes;
}

void TConexao::Registrar(TTransacao* pTransacao) {
    // A transaction registered twice is kept only once.
    if (!fTransacoes.contains(pTransacao))
        fTransacoes.append(pTransacao);
}

void TConexao::Desregistrar(TTransacao* pTransacao) { fTransacoes.removeAll(pTransacao); }
