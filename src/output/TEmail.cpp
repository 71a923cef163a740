#include "output/TEmail.h"

#include "db/TDm.h"
#include "db/TQuery.h"
#include "util/TRelogio.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace {
const QString kAvisoSemHtml = QStringLiteral("Este e-mail só será visualizado em padrão HTML");

// The body is sent in ISO-8859-1; a character outside it (€, “, emoji) goes as an HTML
// character reference instead of being lost.
QByteArray HtmlLatin1(const QString& pHtml) {
    QByteArray r;
    r.reserve(pHtml.size());
    for (char32_t u : pHtml.toUcs4()) {
        if (u <= 0xFF)
            r += char(u);
        else
            r += "&#" + QByteArray::number(uint(u)) + ';';
    }
    return r;
}

// Lines end in CRLF on the wire, whatever the caller used.
QString LinhasCrlf(const QString& pTexto) {
    QString t = pTexto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    QStringList linhas = t.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TParteEmail ParteTexto(const QByteArray& pTipo, const QString& pTexto, bool pHtml) {
    TParteEmail p;
    p.tipo = pTipo;
    p.charset = "iso-8859-1";
    p.disposicao = "inline";
    p.conteudo = pHtml ? HtmlLatin1(LinhasCrlf(pTexto)) : LinhasCrlf(pTexto).toLatin1();
    return p;
}
} // namespace

TEmail::TEmail(TQuery* pQry)
    : fQuery(pQry ? Dm().GetQueryClone(pQry) : Dm().GetQuery()) {}

TEmail::~TEmail() { Desconectar(); }

bool TEmail::EnviarEmail(const QString& pAssunto, const QString& pNomeDest,
                         const QString& pEmailDest, const QString& pConteudo,
                         const QStringList& pAnexos) {
    TEmail email;
    email.CarregarSMTPHotel();
    email.MontarMensagem(pAssunto, pNomeDest, pEmailDest, pConteudo, pAnexos);
    return email.Enviar();
}

QString TEmail::CreateUniqueID(bool HexMode) {
    const QDateTime agora = TRelogio::Agora();
    const double dias = QDate(1899, 12, 30).daysTo(agora.date()) +
                        agora.time().msecsSinceStartOfDay() / 86400000.0;
    const qint64 valor = qint64(dias * 100000000.0);
    QThread::msleep(50);
    return HexMode ? QStringLiteral("%1").arg(valor, 14, 16, QChar('0')).toUpper()
                   : QString::number(valor);
}

void TEmail::CarregarSMTPHotel() {
    fQuery->Close();
    fQuery->SQL().clear();
    fQuery->SQL() << "SELECT cfg_smtp, cfg_smtplg, cfg_smtppw, cfg_portasmtp, "
                     "cfg_emailconfrec,cfg_smtpssl, cfg_emailremetente FROM cfg";
    fQuery->Open();
    fLogin = fQuery->FieldByName("cfg_smtplg").AsString().trimmed();
    const QString host = fQuery->FieldByName("cfg_smtp").AsString().trimmed();
    const QString senha = fQuery->FieldByName("cfg_smtppw").AsString().trimmed();
    fConfirmacaoRecebimento = false;
    fUsaSSL = fQuery->FieldByName("cfg_smtpssl").AsInteger() == 1;
    // No port configured: the SMTP port.
    const int porta = fQuery->FieldByName("cfg_portasmtp").IsNull()
                          ? 25 : fQuery->FieldByName("cfg_portasmtp").AsInteger();
    fEmail = fQuery->FieldByName("cfg_emailremetente").AsString().trimmed();
    fQuery->Close();

    fQuery->SQL().clear();
    fQuery->SQL() << "SELECT hot_emailconf, hot_nome FROM hotel";
    fQuery->Open();
    fEmailConf = fQuery->FieldByName("hot_emailconf").AsString().trimmed();
    fHotel = fQuery->FieldByName("hot_nome").AsString().trimmed();
    fQuery->Close();

    ConfigurarSMTP(host, fLogin, senha, porta, fUsaSSL);
}

void TEmail::ConfigurarSMTP(const QString& pHost, const QString& pUserName,
                            const QString& pPassWord, int pPort, bool pSSL) {
    // A login without a password is not a login: servers that offer AUTH but do not
    // demand it take the message anonymously.
    SMTP.autenticar = !pPassWord.isEmpty();
    SMTP.host = pHost;
    SMTP.username = pUserName;
    SMTP.password = pPassWord;
    SMTP.port = pPort < 1 ? 25 : pPort;
    SMTP.connectTimeout = 50000;
    SMTP.readTimeout = 50000;
    SMTP.exigirTLS = pSSL;
}

bool TEmail::Conectar() { return SMTP.Conectar(); }

void TEmail::Desconectar() { SMTP.Desconectar(); }

bool TEmail::TestarSMTP() {
    const bool ok = Conectar();
    Desconectar();
    return ok;
}

void TEmail::SetFrom(const QString& pNome, const QString& pEmail) {
    fMensagem.de = {pNome, pEmail};
}

void TEmail::MontarMensagem(const QString& pAssunto, const QString& pNomeDest,
                            const QString& pEmailDest, const QString& pConteudo,
                            const QStringList& pAnexos) {
    fMensagem.Limpar();
    fMensagem.de = {fHotel, fEmail};
    if (fConfirmacaoRecebimento)
        fMensagem.cabecalhosExtras.append({"Disposition-Notification-To", fLogin});
    fMensagem.destinatarios.append({pNomeDest, pEmailDest});
    if (!fEmailConf.trimmed().isEmpty())
        fMensagem.copiasOcultas.append({fHotel, fEmailConf});
    fMensagem.responderPara = {fHotel, fEmail};
    // The HTML is the root that mail readers show; the note after it is for those without HTML.
    fMensagem.tipoConteudo = "multipart/related; type=\"text/html\"";
    fMensagem.assunto = pAssunto;
    fMensagem.partes.append(ParteTexto("text/html", pConteudo, true));
    fMensagem.partes.append(ParteTexto("text/plain", kAvisoSemHtml, false));
    for (const QString& arquivo : pAnexos) {
        TParteEmail anexo;
        anexo.arquivo = arquivo;
        anexo.disposicao = "attachment";
        fMensagem.partes.append(anexo);
    }
}

void TEmail::EmbutirAnexo(const QString& pFileName, const QString& pID) {
    if (!QFileInfo::exists(pFileName))
        return;
    TParteEmail parte;
    parte.arquivo = pFileName;
    parte.disposicao = "inline";
    // The id goes between angle brackets in a header line: keep only what can stand there.
    for (QChar c : pID)
        if (c.unicode() > 0x20 && c.unicode() < 0x7F && c != '<' && c != '>')
            parte.contentId += char(c.unicode());
    fMensagem.partes.append(parte);
}

bool TEmail::Enviar() { return Enviar(fMensagem); }

bool TEmail::Enviar(const TMensagemEmail& pMessage) {
    // Each message is a session of its own that connects, logs in, sends and quits: a
    // server that cannot be reached or refuses the login makes the result false and
    // nothing is sent.
    const bool ok = EnviarMensagem(pMessage);
    Desconectar();
    return ok;
}

bool TEmail::EnviarMensagem(const TMensagemEmail& pMessage) {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return SMTP.Enviar(pMessage);
}
