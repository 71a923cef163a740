#pragma once

#include "db/TDevolveQuery.h"
#include "output/TClienteSMTP.h"
#include "output/TMensagemEmail.h"

#include <QString>
#include <QStringList>
#include <memory>

class TQuery;

// Sends one e-mail through the hotel's SMTP server, with the server, login, sender and
// blind-copy addresses read from the hotel product's settings (tables cfg and hotel).
// Messages are HTML in ISO-8859-1 with a plain-text note for readers without HTML.
class TEmail {
public:
    // Reads the settings on a clone of pQry (same transaction) or on a new query.
    explicit TEmail(TQuery* pQry = nullptr);
    ~TEmail();
    TEmail(const TEmail&) = delete;
    TEmail& operator=(const TEmail&) = delete;

    // One message with the hotel's settings. Reports only by the result: nothing is shown,
    // an unreachable server, a refused login or a refused message all give false. Errors
    // reading the settings propagate.
    static bool EnviarEmail(const QString& pAssunto, const QString& pNomeDest,
                            const QString& pEmailDest, const QString& pConteudo,
                            const QStringList& pAnexos = {});
    // Days since 1899-12-30 times 10^8, in 14 hex digits or decimal; then waits 50 ms so
    // that the next call differs.
    static QString CreateUniqueID(bool HexMode);
    // Certificates trusted for STARTTLS instead of the system's store.
    static void SetArquivoCA(const QString& pArquivo) { TClienteSMTP::SetArquivoCA(pArquivo); }

    void CarregarSMTPHotel();
    void ConfigurarSMTP(const QString& pHost, const QString& pUserName,
                        const QString& pPassWord, int pPort, bool pSSL);
    bool Conectar();
    void Desconectar();
    bool TestarSMTP();
    void SetFrom(const QString& pNome, const QString& pEmail);
    void MontarMensagem(const QString& pAssunto, const QString& pNomeDest,
                        const QString& pEmailDest, const QString& pConteudo,
                        const QStringList& pAnexos = {});
    void EmbutirAnexo(const QString& pFileName, const QString& pID);
    bool Enviar();
    bool Enviar(const TMensagemEmail& pMessage);

    QString Host() const { return SMTP.host; }
    const TClienteSMTP& Cliente() const { return SMTP; }
    const TMensagemEmail& Mensagem() const { return fMensagem; }

private:
    bool EnviarMensagem(const TMensagemEmail& pMessage);

    TQueryEmprestada fQuery;
    TClienteSMTP SMTP;
    TMensagemEmail fMensagem;
    QString fHotel;
    QString fEmail;
    QString fEmailConf;
    QString fLogin;
    bool fConfirmacaoRecebimento = false;
    bool fUsaSSL = false;
};
