/*
 * Wraps one Firebird transaction on a TConexao. Handle() starts it on first use with a TPB built
 * from the parameter words, and Commit or Rollback closes every registered TQuery before ending
 * it. Queries register themselves and report closes through QueryFechada, which lets a short-reads
 * transaction commit once no query is active and nothing was written. The connection tracks its
 * transactions through Registrar and Desregistrar and calls Desanexar when it goes away.
 * fEncerrando keeps closes that the ending itself triggers from ending the transaction a second
 * time.
 */
#include "db/TTransacao.h"

#include "db/EBancoDados.h"
#include "db/TChamadaBD.h"
#include "db/TConexao.h"
#include "db/TFirebird.h"
#include "db/TQuery.h"
#include "db/TStatusBD.h"

#include <ibase.h>
#include <utility>

using namespace Firebird;

TTransacao::TTransacao(TConexao* pDefaultDatabase) {
    fParams << QStringLiteral("read_committed") << QStringLiteral("rec_version")
            << QStringLiteral("nowait");
    SetDefaultDatabase(pDefaultDatabase);
}

TTransacao::~TTransacao() {
    if (InTransaction()) {
        try {
            Rollback();
        } catch (const EBancoDados&) {
            // A refused rollback leaves the handle set; it is dropped here, because the destructor
            // must not throw.
            fHandle = nullptr;
        }
    }
    // Queries are told so they stop using this transaction.
    for (TQuery* q : fQueries)
        q->TransacaoDestruida();
    if (fConexao)
        fConexao->Desregistrar(this);
}

void TTransacao::SetDefaultDatabase(TConexao* pConexao) {
    // Reassigning the same connection must not unregister and re-register it.
    if (fConexao == pConexao)
        return;
    if (fConexao)
        fConexao->Desregistrar(this);
    fConexao = pConexao;
    if (fConexao)
        fConexao->Registrar(this);
}

QByteArray TTransacao::MontarTpb() const {
    static const QList<QPair<QString, unsigned char>> palavras = {
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("nowait"), isc_tpb_nowait},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
    };
    // The version byte comes first, then one tag per recognised word, matched case-insensitively
    // after trimming. The defaults give four bytes: version, read_committed, rec_version, nowait.
    // Unknown words are skipped and repeated words are added twice.
    QByteArray tpb(1, char(isc_tpb_version3));
    for (const QString& p : fParams)
        for (const auto& [nome, tag] : palavras)
            if (p.trimmed().compare(nome, Qt::CaseInsensitive) == 0)
                tpb.append(char(tag));
    return tpb;
}

void TTransacao::StartTransaction() {
    if (InTransaction())
        throw EBancoDados(QStringLiteral("Transaction is already active"));
    if (!fConexao)
        throw EBancoDados(QStringLiteral("Transaction has no database"));
    // While chamada lives, it is the call TStatusBD::checkException consults, so an error here can
    // mark the connection lost.
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    const QByteArray tpb = MontarTpb();
    fHandle = fConexao->Handle()->startTransaction(&st, tpb.size(),
                                                  reinterpret_cast<const unsigned char*>(tpb.constData()));
}

ITransaction* TTransacao::Handle() {
    if (!InTransaction())
        StartTransaction();
    return fHandle;
}

// Closing a query tells its transaction, which must not end itself while it is ending.
void TTransacao::FecharQueries() {
    const bool antes = std::exchange(fEncerrando, true);
    for (TQuery* q : fQueries)
        q->Close();
    fEncerrando = antes;
}

void TTransacao::Commit() {
    if (!InTransaction())
        throw EBancoDados(QStringLiteral("Transaction is not active"));
    // Closing the queries first, with fEncerrando set, keeps QueryFechada from committing partway
    // through.
    FecharQueries();
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    fHandle->commit(&st);
    // Reached only when the commit succeeded; after a thrown error the handle stays and the
    // transaction is still active.
    fHandle = nullptr;
    fEscreveu = false;
}

void TTransacao::Rollback() {
    if (!InTransaction())
        throw EBancoDados(QStringLiteral("Transaction is not active"));
    FecharQueries();
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    fHandle->rollback(&st);
    fHandle = nullptr;
    fEscreveu = false;
}

void TTransacao::RollbackSilencioso() noexcept {
    try {
        if (InTransaction())
            Rollback();
    } catch (const std::exception&) {
    }
}

void TTransacao::CommitRetaining() {
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    // Starts the transaction through Handle() when it is not active; the handle is kept and only
    // the write mark is cleared.
    Handle()->commitRetaining(&st);
    fEscreveu = false;
}

void TTransacao::SetActive(bool pAtiva) {
    // Deactivating commits, not rolls back.
    if (pAtiva && !InTransaction())
        StartTransaction();
    else if (!pAtiva && InTransaction())
        Commit();
}

// Prepared statements belong to the attachment as well, also those of a transaction that
// is not running: every query lets go of its own.
void TTransacao::Desanexar() {
    const bool antes = std::exchange(fEncerrando, true);
    // Queries let go of their statements even when no transaction is running, so this runs before
    // the handle check.
    for (TQuery* q : fQueries)
        q->Desanexar();
    fEncerrando = antes;
    if (!fHandle)
        return;
    // A refused rollback only releases the handle; nothing throws while the connection is going
    // away.
    TStatusBD::Encerrar(fHandle, &ITransaction::rollback<TStatusBD>);
    fEscreveu = false;
}

void TTransacao::QueryFechada() noexcept {
    if (fLeiturasCurtas)
        EncerrarLeitura();
}

void TTransacao::EncerrarLeitura() noexcept {
    // Written work, an ending already under way, or no transaction leaves everything as it is.
    if (fEncerrando || fEscreveu || !InTransaction())
        return;
    // Any query still open keeps the transaction running.
    for (const TQuery* q : fQueries)
        if (q->Active())
            return;
    try {
        Commit();
    } catch (const std::exception&) {
        // Reads leave nothing to keep: a commit refused (connection lost) is let go.
        TStatusBD::Encerrar(fHandle, &ITransaction::rollback<TStatusBD>);
    }
}

void TTransacao::Registrar(TQuery* pQuery) {
    if (!fQueries.contains(pQuery))
        fQueries.append(pQuery);
}

void TTransacao::Desregistrar(TQuery* pQuery) { fQueries.removeAll(pQuery); }
