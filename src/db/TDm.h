#pragma once

#include "db/EBancoDados.h"
#include "db/TCausaBD.h"
#include "db/TServico.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <mutex>
#include <optional>

class TConexao;
class TQuery;
class TTransacao;

// Outcome of a credential test against the database server.
enum class TErroBanco { ebNone, ebService, ebRejected };

// The program's one database connection: reads where the database is from KVEX.INI,
// finds credentials the server accepts, connects, and hands out queries and transactions
// to the rest of the program. Everything handed out belongs to the caller, who gives it
// back with the matching Free operation.
class TDm {
public:
    TDm();
    ~TDm();
    TDm(const TDm&) = delete;
    TDm& operator=(const TDm&) = delete;

    // The data module of this run; null before it is created and after it is destroyed.
    static TDm* Instancia();

    // --- query and transaction factory ---
    TQuery* GetQuery();
    TQuery* GetQuery(bool pReconect);
    TQuery* GetQuery(TConexao* pConn, bool pReconect = false);
    TQuery* GetQuery(TTransacao* pTransaction);
    TQuery* GetQueryClone(const TQuery* pQryOrig);
    TQuery* GetQueryOpen(const QString& pScript);
    bool FreeQuery(TQuery* pQry, bool pReconect = false, bool pCloseTrans = false);
    QVariant GetCod(const QString& pScript);
    static QVariant GetCod(TQuery* pQry, const QString& pScript);
    TTransacao* GetTransaction();
    TTransacao* GetTransaction(TConexao* pConn);
    bool FreeTransaction(TTransacao* pTrans);
    // Statements run on the module's own ISQL transaction.
    TQuery* GetStmt(bool pReconect = false);
    TQuery* GetStmt(TConexao* pConn, bool pReconect);
    bool FreeStmt(TQuery* pStmt, bool pReconect = false);
    static QStringList GetParamsTransaction(bool pWaitTransaction);

    // --- connection ---
    bool ConectarBancoKVEX();
    bool ConectarBanco();
    bool ConectarBanco(const QString& pNomeBanco, bool pPegarUsuSenhaPorTCP = false,
                       bool pUsuarioAntigo = false);
    bool Reconectar();
    bool ForceConexao(TConexao* pDatabase, bool pOpen);
    // Rolls back every transaction still running on the connection. The program is ending
    // on a signal: work nobody confirmed must not be committed by the close that follows.
    void AbandonarTransacoes();
    static bool VerificarBancoConectado();
    QStringList StringConexaoBD(const QString& pUsuario, const QString& pSenha, bool pUsarCharSet) const;
    QStringList StringConexaoBD(bool pUsarCharSet) const;
    QString GetArquivoIni() const;
    QString GetDataBaseName() const;
    bool ValidarOnwerTabelas();
    void LerConfiguracao();
    // True while the last plain ConectarBanco ended on the fallback file "qorl.gdb".
    static bool UsandoBancoReserva();

    // The database as KVEX.INI names it (server and file), whatever file the connection
    // ended on: what the desk is told about.
    TCausaBD::TBanco BancoConfigurado() const;
    // The database in use, for the main window: file and server, and whether it is the
    // fallback file.
    QString DescricaoBanco() const;
    // Why the last connect failed, in the desk's words with the server's reason; empty
    // when it did not fail on a database error.
    QString MotivoFalha() const;
    std::optional<EBancoDados> ErroConexao() const { return fErroConexao; }
    // Seconds to wait for the server when connecting (database and service manager).
    void SetTempoConexao(int pSegundos);

    // --- utilities ---
    bool ExecutarScript(const QString& pScript, bool pCommit = false);
    int GetValorGerador(const QString& pNome, int pPulo = 1);
    QVariant GetGenId(const QString& pGenerator, int pCount);
    bool TabelaExiste(const QString& pNomeTabela);
    bool GeneratorExiste(const QString& pGenerator);
    bool CampoExiste(const QString& pTabela, const QString& pCampo);

    // --- properties ---
    TConexao* BD() const { return fBD.get(); }
    TTransacao* Trans1() const;
    QString Servidor() const { return fServidor; }
    void SetServidor(const QString& v) { fServidor = v; }
    QString Senha() const { return fSenha; }
    void SetSenha(const QString& v) { fSenha = v; }
    QString Usuario() const { return fUsuario; }
    void SetUsuario(const QString& v) { fUsuario = v; }
    QString Caminho() const { return fCaminho; }
    void SetCaminho(const QString& v) { fCaminho = v; }
    QString NomeBanco() const { return fNomeBanco; }
    void SetNomeBanco(const QString& v) { fNomeBanco = v; }
    QString Aplicacao() const { return fAplicacao; }
    void SetAplicacao(const QString& v);
    bool Debug() const { return fDebug; }
    QString HostServTCP() const { return fHostServTCP; }
    int PortaServTCP() const { return fPortaServTCP; }
    bool ProprietarioOk() const { return fProprietarioOk; }

private:
    bool ValidarCredenciais(TServico& pServico, const QString& pServidor, QString& pUsuario,
                            QString& pSenha, TErroBanco& pErro, bool pPegarUsuSenhaPorTCP,
                            bool pUsuarioAntigo);
    bool TestarLogin(QString& pUsuario, QString& pSenha, bool pPegarUsuSenhaPorTCP, TErroBanco& pErro);
    bool VerificarProprietario(const QString& pUsuario, const QString& pSenha, TQuery* pQry);
    static bool ServidorBancoAtivo(TServico::TProtocolo pProtocolo, const QString& pServidor);
    bool ArquivoDisponivel(const QString& pNome) const;
    TServico::TProtocolo Protocolo() const;
    // Keeps the error of a failed attempt; true when it says the server can't be reached,
    // so that no further attempt on that server is made.
    bool Registrar(const EBancoDados& pErro);

    std::recursive_mutex fCritical;
    std::unique_ptr<TConexao> fBD;
    std::unique_ptr<TTransacao> fTransISQL;
    TServico fIbConfig;
    TServico fIBSecSer;
    TServico fServerInfo;
    QString fServidor;
    QString fSenha;
    QString fUsuario;
    QString fCaminho;
    QString fNomeBanco;
    QString fNomeConfigurado;
    std::optional<EBancoDados> fErroConexao;
    QString fAplicacao;
    bool fDebug = false;
    QString fHostServTCP;
    int fPortaServTCP = 6022;
    bool fProprietarioOk = true;
};

// The program's data module (TDm::Instancia()), which must exist.
TDm& Dm();
