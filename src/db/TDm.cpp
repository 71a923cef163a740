/*
 * Central data module: reads connection settings from the application's INI file, connects one
 * TConexao to the configured database (falling back to a reserve file) and lends out queries,
 * statements and transactions on it. ConectarBanco calls ValidarCredenciais to find a working
 * login through a service attachment (fIBSecSer): the built-in user, the former user, or a pair
 * fetched from the TCP credential service. It then opens the attachment and checks who owns the
 * tables. The last failure is kept in fErroConexao for MotivoFalha, and a process-wide pointer
 * makes the most recently constructed module reachable through Instancia and Dm().
 */
#include "db/TDm.h"

#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TConexao.h"
#include "db/TCrypt.h"
#include "db/TCredenciais.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TReconexao.h"
#include "db/TTCPKvex.h"
#include "db/TTransacao.h"

#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <ibase.h>

namespace {
// The live module. Each constructor sets it; a destructor clears it only while it still points at
// that module, so destroying an older module leaves a newer one reachable.
std::atomic<TDm*> gInstancia{nullptr};
// Module-wide, as several data modules of one run share it: the last plain connect ended on
// the fallback database.
bool gUsandoReserva = false;
// The fallback file, looked for in the same folder and on the same server as the configured one,
// since GetDataBaseName builds both names.
const QString kBancoReserva = QStringLiteral("qorl.gdb");

// Splits on line feeds and drops each line's trailing carriage return, so Windows and Unix line
// ends give the same lines; an empty text gives one empty line.
QStringList Linhas(const QString& pTexto) {
    QStringList linhas = pTexto.split(u'\n');
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return linhas;
}

// Quotes a text as an SQL string literal by doubling each quote: it's becomes 'it''s'.
QString Literal(const QString& pTexto) {
    QString t = pTexto;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The server itself could not be reached: asking it again for anything is pointless now.
bool ServidorFora(const EBancoDados& pErro) {
    const TCausaBD::TCausa causa = TCausaBD::Classificar(pErro);
    return causa == TCausaBD::TCausa::ServidorNaoResponde || causa == TCausaBD::TCausa::TempoEsgotado ||
           causa == TCausaBD::TCausa::ConexaoPerdida;
}

// The server, not the credentials, said no: other credentials would meet the same answer.
bool ServidorRecusou(TErroBanco pErro) { return pErro == TErroBanco::ebService || pErro == TErroBanco::ebRejected; }

// Closes and reopens; when that throws, tries one more Open alone and swallows its error. The
// result is whether the connection ends up attached, not whether either call succeeded.
bool Reabrir(TConexao* pConn) {
    try {
        pConn->Close();
        pConn->Open();
    } catch (const EBancoDados&) {
        try {
            pConn->Open();
        } catch (const EBancoDados&) {
        }
    }
    return pConn->Connected();
}
} // namespace

// Reaches the live module or throws EBancoDados, for code that cannot go on without one.
TDm& Dm() {
    TDm* dm = TDm::Instancia();
    if (!dm)
        throw EBancoDados(QStringLiteral("O módulo de dados não foi criado"));
    return *dm;
}

TDm* TDm::Instancia() { return gInstancia.load(); }

bool TDm::UsandoBancoReserva() { return gUsandoReserva; }

TDm::TDm() : fBD(std::make_unique<TConexao>()), fAplicacao(QStringLiteral("KVEX")) {
    // Each new module starts on the configured database rather than on a fallback used earlier.
    gUsandoReserva = false;
    fBD->DefaultTransaction()->Params() = GetParamsTransaction(false);
    // Reads through the default transaction end as soon as they are done (see TTransacao).
    fBD->DefaultTransaction()->SetLeiturasCurtas(true);
    fTransISQL = std::make_unique<TTransacao>(fBD.get());
    fTransISQL->Params() = GetParamsTransaction(false);
    gInstancia.store(this);
    LerConfiguracao();
}

// Ends the connection's active transactions and detaches first; fTransISQL, created on fBD, is
// released here while fBD still exists.
TDm::~TDm() {
    if (fBD->Connected())
        ForceConexao(fBD.get(), false);
    fTransISQL.reset();
    TDm* eu = this;
    gInstancia.compare_exchange_strong(eu, nullptr);
}

TTransacao* TDm::Trans1() const { return fBD->DefaultTransaction(); }

// The application name picks the INI file, so the settings are read again.
void TDm::SetAplicacao(const QString& v) {
    fAplicacao = v;
    LerConfiguracao();
}

// ---------------------------------------------------------------- settings

QString TDm::GetArquivoIni() const {
    // <application>.INI in the program folder wins; otherwise the system folder's path is used
    // without checking that it exists.
    const QString nome = fAplicacao + QStringLiteral(".INI");
    const QString noPrograma = TCaminho::AcharArquivo(TCaminho::Programa(), nome);
    if (QFileInfo::exists(noPrograma))
        return noPrograma;
    return TCaminho::AcharArquivo(TCaminho::Sistema(), nome);
}

void TDm::LerConfiguracao() {
    const QString ini = GetArquivoIni();
    // Section BD gives the folder (default the data folder), the server NOMSER (empty for local)
    // and the file NOMEBANCO; e.g. CAMBD=C:\dados becomes C:\dados/ below.
    fCaminho = TIni::ReadStr(ini, "BD", "CAMBD", TCaminho::Dados());
    // A folder typed without its final separator would glue folder and file name together.
    if (!fCaminho.isEmpty() && !fCaminho.endsWith(u'/') && !fCaminho.endsWith(u'\\'))
        fCaminho += u'/';
    fServidor = TIni::ReadStr(ini, "BD", "NOMSER");
    // The built-in application credentials are the starting point; ValidarCredenciais may replace
    // them with the former user's or the service's.
    fUsuario = TCredenciais::UsuarioAplicacao().toUpper();
    fSenha = TCredenciais::SenhaAplicacao();
    fNomeBanco = TIni::ReadStr(ini, "BD", "NOMEBANCO", QStringLiteral("kvex.fdb"));
    // Kept apart from fNomeBanco, which switches to the fallback name while connecting and is
    // restored from here.
    fNomeConfigurado = fNomeBanco;
    fDebug = TIni::ReadBool(ini, "BD", "DEBUG", false);
    fHostServTCP = TIni::ReadStr(ini, "SERV_TCP", "SERV");
    fPortaServTCP = TIni::ReadInt(ini, "SERV_TCP", "PORTA", 6022);
}

QStringList TDm::StringConexaoBD(const QString& pUsuario, const QString& pSenha, bool pUsarCharSet) const {
    QStringList params{QStringLiteral("user_name=") + pUsuario, QStringLiteral("password=") + pSenha};
    // The hotel product's character set. Older hotel databases declare their text columns
    // CHARACTER SET NONE and hold WIN1252 bytes there, which only a WIN1252 connection reads
    // and writes as the hotel product does; the query layer converts to and from Unicode.
    if (pUsarCharSet)
        params << QStringLiteral("lc_ctype=WIN1252");
    return params;
}

QStringList TDm::StringConexaoBD(bool pUsarCharSet) const { return StringConexaoBD(fUsuario, fSenha, pUsarCharSet); }

// With a server the name is server:folder+file, e.g. srv, /dados/ and kvex.fdb give
// srv:/dados/kvex.fdb. A server of only blanks counts as local.
QString TDm::GetDataBaseName() const {
    if (!fServidor.trimmed().isEmpty())
        return fServidor + u':' + fCaminho + fNomeBanco;
    return fCaminho + fNomeBanco;
}

TServico::TProtocolo TDm::Protocolo() const {
    return fServidor.trimmed().isEmpty() ? TServico::TProtocolo::Local : TServico::TProtocolo::TCP;
}

// ---------------------------------------------------------------- factory

TQuery* TDm::GetQuery() { return GetQuery(fBD.get(), false); }

TQuery* TDm::GetQuery(bool pReconect) { return GetQuery(fBD.get(), pReconect); }

// Only the module's own connection is checked for a lost server first. The query uses the
// connection's default transaction and is created before any reopening; Reabrir's outcome is not
// passed to the caller.
TQuery* TDm::GetQuery(TConexao* pConn, bool pReconect) {
    if (pConn == fBD.get())
        TReconexao::VerificarDiscreto();
    std::lock_guard lock(fCritical);
    auto* q = new TQuery(pConn, pConn->DefaultTransaction());
    if (pReconect)
        Reabrir(pConn);
    return q;
}

// The query's connection is the one the transaction belongs to.
TQuery* TDm::GetQuery(TTransacao* pTransaction) {
    if (pTransaction->DefaultDatabase() == fBD.get())
        TReconexao::VerificarDiscreto();
    std::lock_guard lock(fCritical);
    return new TQuery(pTransaction->DefaultDatabase(), pTransaction);
}

// Only the original's connection and transaction are passed on.
TQuery* TDm::GetQueryClone(const TQuery* pQryOrig) {
    std::lock_guard lock(fCritical);
    return new TQuery(pQryOrig->Database(), pQryOrig->Transaction());
}

// On any error the query goes back through FreeQuery and the error is rethrown; on success the
// caller owns an open query and gives it back with FreeQuery.
TQuery* TDm::GetQueryOpen(const QString& pScript) {
    TQuery* q = GetQuery();
    try {
        q->SQL() = Linhas(pScript);
        q->Open();
    } catch (...) {
        FreeQuery(q);
        throw;
    }
    return q;
}

// With pReconect the connection is reopened first; if that fails, false is returned and the query
// is neither closed nor deleted, so the caller must delete it (TDevolveQuery does). A database
// error while closing also returns false that way. pCloseTrans also ends the query's transaction,
// which every other query on it shares.
bool TDm::FreeQuery(TQuery* pQry, bool pReconect, bool pCloseTrans) {
    std::lock_guard lock(fCritical);
    try {
        if (pReconect && !Reabrir(pQry->Database()))
            return false;
        pQry->Close();
        if (pCloseTrans && pQry->Transaction())
            pQry->Transaction()->SetActive(false);
        delete pQry;
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

// The query is deleted directly on return or throw, not passed to FreeQuery.
QVariant TDm::GetCod(const QString& pScript) {
    std::unique_ptr<TQuery> q(GetQuery());
    return GetCod(q.get(), pScript);
}

// Returns the first column after opening. NULL gives an empty string, a date a QDateTime, and any
// value whose text is empty also an empty string, so callers can test emptiness alone;
// GetValorGerador's toInt turns that empty string into 0.
QVariant TDm::GetCod(TQuery* pQry, const QString& pScript) {
    pQry->Close();
    pQry->SQL() = Linhas(pScript);
    pQry->Open();
    const TCampo campo = pQry->Fields(0);
    if (campo.IsNull())
        return QString();
    if (campo.IsDate())
        return campo.AsDateTime();
    const QVariant valor = campo.AsVariant();
    if (campo.AsString().isEmpty())
        return QString();
    return valor;
}

TTransacao* TDm::GetTransaction() { return GetTransaction(fBD.get()); }

// A new transaction with the default transaction's parameters. The caller owns it and gives it
// back with FreeTransaction or through TTransacaoPropria.
TTransacao* TDm::GetTransaction(TConexao* pConn) {
    if (pConn == fBD.get())
        TReconexao::VerificarDiscreto();
    std::lock_guard lock(fCritical);
    auto* t = new TTransacao(pConn);
    t->Params() = Trans1()->Params();
    return t;
}

// Deletes under the mutex and always reports success.
bool TDm::FreeTransaction(TTransacao* pTrans) {
    std::lock_guard lock(fCritical);
    delete pTrans;
    return true;
}

TQuery* TDm::GetStmt(bool pReconect) { return GetStmt(fBD.get(), pReconect); }

// On the module's own connection statements run in fTransISQL, apart from the default transaction
// the queries share; other connections use their default transaction.
TQuery* TDm::GetStmt(TConexao* pConn, bool pReconect) {
    auto* q = new TQuery(pConn, pConn == fBD.get() ? fTransISQL.get() : pConn->DefaultTransaction());
    if (pReconect)
        Reabrir(pConn);
    return q;
}

// As in FreeQuery, a failed reopen or a database error returns false and leaves the statement to
// the caller.
bool TDm::FreeStmt(TQuery* pStmt, bool pReconect) {
    try {
        if (pReconect && !Reabrir(pStmt->Database()))
            return false;
        delete pStmt;
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

// nowait makes a lock conflict fail at once instead of waiting for the other transaction;
// read_committed with rec_version reads the latest committed version of each row.
QStringList TDm::GetParamsTransaction(bool pWaitTransaction) {
    return {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
            pWaitTransaction ? QStringLiteral("wait") : QStringLiteral("nowait")};
}

// ---------------------------------------------------------------- utilities

bool TDm::ExecutarScript(const QString& pScript, bool pCommit) {
    // A database error gives false, and other exceptions propagate. Without pCommit the work stays
    // uncommitted in the default transaction.
    std::unique_ptr<TQuery> q(GetQuery());
    try {
        q->SQL() = Linhas(pScript);
        q->ExecSQL();
        if (pCommit)
            q->Transaction()->Commit();
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

int TDm::GetValorGerador(const QString& pNome, int pPulo) {
    // GEN_ID adds pPulo and returns the new value, so 0 reads it unchanged. The name goes into the
    // SQL unquoted and must be a plain identifier.
    return GetCod(QStringLiteral("SELECT GEN_ID (%1, %2) FROM RDB$DATABASE ").arg(pNome).arg(pPulo)).toInt();
}

QVariant TDm::GetGenId(const QString& pGenerator, int pCount) {
    // Unlike GetValorGerador, a module that is not connected gives the boolean false rather than a
    // number.
    if (!fBD->Connected())
        return false;
    return GetCod(QStringLiteral("SELECT GEN_ID (%1, %2) FROM RDB$DATABASE").arg(pGenerator).arg(pCount)).toInt();
}

bool TDm::TabelaExiste(const QString& pNomeTabela) {
    if (!fBD->Connected())
        return false;
    // Counts user tables only, with system relations and views excluded; the upper-cased name
    // matches unquoted identifiers as the catalogue stores them.
    return GetCod(QStringList{QStringLiteral("SELECT COUNT(*)"), QStringLiteral("  FROM RDB$RELATIONS"),
                              QStringLiteral("  WHERE RDB$SYSTEM_FLAG = 0"),
                              QStringLiteral("    AND RDB$VIEW_BLR IS NULL"),
                              QStringLiteral("    AND RDB$RELATION_NAME = ") + Literal(pNomeTabela.toUpper())}
                      .join(u'\n'))
               .toInt() > 0;
}

bool TDm::GeneratorExiste(const QString& pGenerator) {
    if (!fBD->Connected())
        return false;
    // The same test against the generator catalogue.
    return GetCod(QStringList{QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM RDB$GENERATORS"),
                              QStringLiteral("WHERE RDB$GENERATOR_NAME = ") + Literal(pGenerator.toUpper())}
                      .join(u'\n'))
               .toInt() > 0;
}

bool TDm::CampoExiste(const QString& pTabela, const QString& pCampo) {
    if (!fBD->Connected())
        return false;
    // Compares the trimmed field name case-insensitively, so " nome " finds NOME.
    return fBD->NomesCampos(pTabela).contains(pCampo.trimmed(), Qt::CaseInsensitive);
}

bool TDm::ValidarOnwerTabelas() {
    try {
        // True when no relation, system ones included, has an owner other than the current user in
        // upper case; a database error counts as not owned.
        return GetCod(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$OWNER_NAME <> ") +
                      Literal(fUsuario.toUpper()))
                   .toInt() == 0;
    } catch (const EBancoDados&) {
        return false;
    }
}

// ---------------------------------------------------------------- connection

bool TDm::ArquivoDisponivel(const QString& pNome) const {
    // A file on a server can't be checked from here; the server will say.
    return !fServidor.trimmed().isEmpty() || QFileInfo::exists(fCaminho + pNome);
}

bool TDm::ConectarBancoKVEX() {
    // Rereads the settings first, so the database name and credentials return to the configured
    // ones.
    LerConfiguracao();
    return ConectarBanco();
}

// Once a connect has ended on the fallback, later connects try only the fallback. Otherwise the
// configured file is tried, and a missing local file gets an error built like the server's. The
// fallback is tried only when the server was reachable; if it also fails, the configured name and
// first error are restored so DescricaoBanco and MotivoFalha speak of the configured database.
bool TDm::ConectarBanco() {
    fErroConexao.reset();
    if (gUsandoReserva) {
        gUsandoReserva = ArquivoDisponivel(kBancoReserva) && ConectarBanco(kBancoReserva);
        return gUsandoReserva;
    }
    if (!ArquivoDisponivel(fNomeBanco)) {
        // Said as the server would say it, so the desk hears the same words either way.
        fErroConexao = EBancoDados(QStringLiteral("No such file or directory: ") + fCaminho + fNomeBanco, isc_io_error);
        fErroConexao->SetErroSistema(ENOENT);
    } else if (ConectarBanco(fNomeBanco, true)) {
        gUsandoReserva = false;
        fErroConexao.reset();
        return true;
    }
    // The desk is told why its own database failed, not why the fallback did; and a server
    // that does not answer would only keep the desk waiting again for the fallback.
    const std::optional<EBancoDados> erro = fErroConexao;
    // With no recorded error the server counts as reachable; a local engine not answering is
    // reported by ValidarCredenciais without being recorded.
    const bool servidorFora = erro && ServidorFora(*erro);
    gUsandoReserva = !servidorFora && ArquivoDisponivel(kBancoReserva) && ConectarBanco(kBancoReserva);
    if (!gUsandoReserva) {
        fNomeBanco = fNomeConfigurado;
        fErroConexao = erro;
    }
    return gUsandoReserva;
}

// ValidarCredenciais may change fUsuario and fSenha, so the parameters are rebuilt afterwards for
// the attachment and both services. A credential error left in erro or a failed open returns
// false.
bool TDm::ConectarBanco(const QString& pNomeBanco, bool pPegarUsuSenhaPorTCP, bool pUsuarioAntigo) {
    try {
        fNomeBanco = pNomeBanco;
        fBD->Close();
        fBD->SetDatabaseName(GetDataBaseName());
        fBD->Params() = StringConexaoBD(true);
        if (fBD->DatabaseName().isEmpty())
            return false;
        TErroBanco erro = TErroBanco::ebNone;
        if (ValidarCredenciais(fIBSecSer, fServidor, fUsuario, fSenha, erro, pPegarUsuSenhaPorTCP,
                               pUsuarioAntigo)) {
            fBD->Params() = StringConexaoBD(true);
            fIbConfig.Params() = StringConexaoBD(true);
            fServerInfo.Params() = StringConexaoBD(false);
            fBD->Open();
        }
        if (erro != TErroBanco::ebNone || !fBD->Connected())
            return false;
        fIbConfig.SetProtocolo(Protocolo());
        fIbConfig.SetServerName(fServidor);
        fIbConfig.Params() = StringConexaoBD(true);
        fServerInfo.SetProtocolo(Protocolo());
        fServerInfo.SetServerName(fServidor);
        fServerInfo.Params() = StringConexaoBD(false);
        // If another user owns a relation, the connect is repeated once with the former user,
        // which closes this attachment first. If the former user logs in but still fails the
        // check, the connect succeeds with fProprietarioOk false; if it cannot log in, the connect
        // fails.
        if (ValidarOnwerTabelas())
            return true;
        if (!pUsuarioAntigo)
            return ConectarBanco(pNomeBanco, pPegarUsuSenhaPorTCP, true);
        fProprietarioOk = false;
        return true;
    } catch (const EBancoDados& e) {
        Registrar(e);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Keeps the error as the reason for the last failure and tells whether the server was unreachable.
bool TDm::Registrar(const EBancoDados& pErro) {
    fErroConexao = pErro;
    return ServidorFora(pErro);
}

// Always the configured database, never the fallback, so failure messages name the database the
// settings asked for.
TCausaBD::TBanco TDm::BancoConfigurado() const { return {fServidor.trimmed(), fCaminho + fNomeConfigurado}; }

// Describes the database in use, e.g. /dados/qorl.gdb no servidor srv (banco reserva: kvex.fdb não
// disponível) while on the fallback.
QString TDm::DescricaoBanco() const {
    const QString servidor = fServidor.trimmed();
    QString texto = fCaminho + fNomeBanco +
                    (servidor.isEmpty() ? QStringLiteral(" neste computador") : QStringLiteral(" no servidor ") + servidor);
    if (gUsandoReserva)
        texto += QStringLiteral(" (banco reserva: %1 não disponível)").arg(fNomeConfigurado);
    return texto;
}

QString TDm::MotivoFalha() const {
    // Empty when no failure was recorded.
    return fErroConexao ? TCausaBD::Mensagem(*fErroConexao, BancoConfigurado()) : QString();
}

void TDm::SetTempoConexao(int pSegundos) {
    // Applies to the attachment and all three services, so no login attempt waits longer than the
    // attachment would.
    fBD->SetTempoConexao(pSegundos);
    for (TServico* s : {&fIbConfig, &fIBSecSer, &fServerInfo})
        s->SetTempoConexao(pSegundos);
}

bool TDm::Reconectar() { return Reabrir(fBD.get()); }

// pOpen true only opens. False first deactivates each active transaction of the connection, then
// closes. A database error gives false.
bool TDm::ForceConexao(TConexao* pDatabase, bool pOpen) {
    try {
        if (pOpen) {
            pDatabase->Open();
            return true;
        }
        for (TTransacao* t : pDatabase->Transacoes())
            if (t->Active())
                t->SetActive(false);
        pDatabase->Close();
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

void TDm::AbandonarTransacoes() {
    // Rolls back every transaction of the module's connection without raising errors.
    for (TTransacao* t : fBD->Transacoes())
        t->RollbackSilencioso();
}

// Stops at the first failing check: a database name, the local engine answering (always true over
// TCP), an attachment, and last a round trip on it. Any std::exception gives false.
bool TDm::VerificarBancoConectado() {
    try {
        TDm* dm = Instancia();
        return dm && !dm->fBD->DatabaseName().isEmpty() &&
               ServidorBancoAtivo(dm->fIbConfig.Protocolo(), dm->fIbConfig.ServerName()) &&
               dm->fBD->Connected() && dm->fBD->TestConnected();
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- credential search

bool TDm::ServidorBancoAtivo(TServico::TProtocolo pProtocolo, const QString& pServidor) {
    // A server over TCP is not probed: the login attempt itself will tell. A local database
    // is served by the embedded engine; it is "running" when its service manager answers.
    if (pProtocolo == TServico::TProtocolo::TCP)
        return true;
    // The probe attaches the local service manager with only the application user name and
    // detaches at once; any failure means the engine is not running.
    try {
        TServico local;
        local.SetServerName(pServidor);
        local.Params() << QStringLiteral("user_name=") + TCredenciais::UsuarioAplicacao();
        local.Attach();
        local.Detach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDm::TestarLogin(QString& pUsuario, QString& pSenha, bool pPegarUsuSenhaPorTCP, TErroBanco& pErro) {
    // Attaches the service with the given login and no character set. On success the service stays
    // attached for the caller to detach, and pErro is not reset.
    fIBSecSer.Params() = StringConexaoBD(pUsuario, pSenha, false);
    try {
        fIBSecSer.Attach();
        return true;
    } catch (const EBancoDados& e) {
        if (e.Mensagem().contains(QStringLiteral("connection rejected by remote interface")))
            pErro = TErroBanco::ebRejected;
        // A server that does not answer is not asked again with other credentials: each
        // attempt would make the desk wait the whole time-out once more.
        if (Registrar(e) && pErro == TErroBanco::ebNone)
            pErro = TErroBanco::ebService;
    }
    // Only when allowed and not refused, the TCP service is asked for an enciphered pair. The pair
    // is deciphered, the user upper-cased, and it is tried without asking the service again, so
    // the recursion is one level deep; only a working pair replaces the caller's.
    if (!pPegarUsuSenhaPorTCP || ServidorRecusou(pErro))
        return false;
    QString usuario, senha;
    if (!TTCPKvex::ObterUsuarioESenhaBD(fHostServTCP, fPortaServTCP, usuario, senha))
        return false;
    try {
        usuario = TCrypt::Criptografia(true, usuario).toUpper();
        senha = TCrypt::Criptografia(true, senha);
    } catch (const std::exception&) {
        return false; // the service answered something that isn't a credential
    }
    if (!TestarLogin(usuario, senha, false, pErro))
        return false;
    pUsuario = usuario;
    pSenha = senha;
    return true;
}

// Opens the attachment with these credentials and counts relations owned by anyone else; zero
// means owner. A failed open is recorded and returns true, leaving the verdict to the login
// attempts. Once opened, the attachment is closed on every path, so the caller opens it again.
bool TDm::VerificarProprietario(const QString& pUsuario, const QString& pSenha, TQuery* pQry) {
    fBD->Close();
    fBD->Params() = StringConexaoBD(pUsuario, pSenha, true);
    try {
        fBD->Open();
    } catch (const EBancoDados& e) {
        Registrar(e);
        return true;
    }
    bool dono = false;
    try {
        TTransacao* t = pQry->Transaction();
        if (!t->InTransaction())
            t->StartTransaction();
        pQry->Close();
        pQry->SQL() = QStringList{QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$OWNER_NAME <> ") +
                                  Literal(pUsuario.trimmed())};
        pQry->Open();
        dono = pQry->Fields(0).AsInteger() <= 0;
        // Ends the transaction so none is still active when the attachment closes.
        t->SetActive(false);
    } catch (const EBancoDados&) {
        dono = false;
    }
    fBD->Close();
    return dono;
}

bool TDm::ValidarCredenciais(TServico& pServico, const QString& pServidor, QString& pUsuario, QString& pSenha,
                             TErroBanco& pErro, bool pPegarUsuSenhaPorTCP, bool pUsuarioAntigo) {
    // Borrows a query for the ownership check. A local engine that does not answer gives ebService
    // without any login attempt. Otherwise the order is the current user (who must own the
    // tables), the former user, then the TCP pair; the TCP pair is skipped if the current user
    // logged in without owning the tables or the server refused. Success clears pErro, since
    // earlier attempts may have set it and ConectarBanco fails on any error left.
    TQuery* q = GetQuery();
    pServico.SetServerName(pServidor);
    pServico.SetProtocolo(pServidor.trimmed().isEmpty() ? TServico::TProtocolo::Local : TServico::TProtocolo::TCP);
    bool ok = false;
    if (!ServidorBancoAtivo(pServico.Protocolo(), pServidor)) {
        pErro = TErroBanco::ebService;
    } else {
        QString nome = pUsuario.toUpper();
        QString antigo = TCredenciais::UsuarioAntigo();
        QString senhaAntiga = TCredenciais::SenhaAntiga();
        // Never tried after the server refused; on success the former pair becomes the caller's.
        const auto tentarAntigo = [&] {
            if (ServidorRecusou(pErro) || !TestarLogin(antigo, senhaAntiga, false, pErro))
                return false;
            pUsuario = antigo;
            pSenha = senhaAntiga;
            return true;
        };
        if (pUsuarioAntigo) {
            ok = tentarAntigo();
        } else {
            bool donoOk = true;
            ok = TestarLogin(nome, pSenha, false, pErro);
            if (ok) {
                donoOk = VerificarProprietario(nome, pSenha, q);
                ok = donoOk;
                // The service attached by the current user's login is dropped before the former
                // user attaches it.
                if (!donoOk)
                    pServico.Detach();
            }
            if (!ok)
                ok = tentarAntigo();
            if (!ok && pPegarUsuSenhaPorTCP && donoOk && !ServidorRecusou(pErro) &&
                TestarLogin(nome, pSenha, true, pErro)) {
                // The service's user goes with its password: one without the other can't log in.
                pUsuario = nome;
                ok = true;
            }
        }
        if (ok) {
            pServico.Detach();
            pErro = TErroBanco::ebNone;
        }
    }
    // Detached in every case, success included, so no service attachment outlives the check.
    pServico.Detach();
    FreeQuery(q);
    return ok;
}
