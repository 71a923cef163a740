/*
 * Tests TEmail against the fixture's SMTP servers: "tls" needs STARTTLS and login, "plano" takes
 * plain mail, and "porta25" is optional. Each test writes the cfg and hotel rows through Dm(),
 * sends through TEmail::EnviarEmail or a TEmail object, then reads the server's record of the
 * message as JSON. That record holds the envelope ("de", "para"), the login, the TLS flag, the
 * header pairs, the raw text ("bruto") and the MIME parts. Every test sends to a fresh UUID
 * address, so messages left by other tests on the same servers are never counted.
 */
#include "DmTeste.h"
#include "PastaTeste.h"
#include "ServidorSMTPTeste.h"

#include "db/EBancoDados.h"
#include "output/TEmail.h"
#include "util/TRelogio.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Accented and typographic characters here exercise header encoding; kCopia is the hotel's copy
// address that GravarHotel writes to hot_emailconf.
const QString kHotel = QStringLiteral("Hotel Mar Azul São Conrado");
const QString kRemetente = QStringLiteral("sorteio@hotel.example");
const QString kCopia = QStringLiteral("gerencia@hotel.example");
const QString kNomeDest = QStringLiteral("Maria Conceição");
const QString kAssunto = QStringLiteral("Sorteio Nº 12 – Automático");
const QString kNota = QStringLiteral("Este e-mail só será visualizado em padrão HTML");
const QString kHtml = QStringLiteral("<html><body>\n<p>Ganhador: José</p>\n</body></html>");

// The hotel's SMTP settings row (table cfg); a null port is an invalid QVariant.
struct TConfigSMTP {
    // Columns written by GravarCfg: host to cfg_smtp, login to cfg_smtplg, senha to cfg_smtppw,
    // porta to cfg_portasmtp and ssl to cfg_smtpssl.
    QString host = QStringLiteral("127.0.0.1");
    QString login;
    QString senha;
    QVariant porta;
    int ssl = 0;
};

// Builds an SQL literal: an invalid QVariant becomes NULL, anything else is quoted with inner
// quotes doubled, so a'b becomes 'a''b'. A null QString still gives '', not NULL.
QString Literal(const QVariant& p) {
    if (!p.isValid())
        return QStringLiteral("NULL");
    return '\'' + p.toString().replace('\'', QStringLiteral("''")) + '\'';
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed write fails the test but
// the caller goes on.
void GravarCfg(const TConfigSMTP& c) {
    ASSERT_TRUE(Dm().ExecutarScript(QStringLiteral("DELETE FROM cfg"), true));
    // The first arg fills %1-%4 with values already quoted; the next two calls fill %5 with ssl
    // and %6 with the sender. A port such as -1 is written as a number.
    ASSERT_TRUE(Dm().ExecutarScript(
        QStringLiteral("INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_smtplg, cfg_smtppw, "
                       "cfg_portasmtp, cfg_smtpssl, cfg_emailconfrec, cfg_emailremetente) "
                       "VALUES (1, %1, %2, %3, %4, %5, 1, %6)")
            .arg(Literal(c.host), Literal(c.login), Literal(c.senha),
                 c.porta.isValid() ? QString::number(c.porta.toInt()) : QStringLiteral("NULL"))
            .arg(c.ssl)
            .arg(Literal(kRemetente)),
        true));
}

// An invalid pEmailConf stores NULL, which is one of the blind-copy cases.
void GravarHotel(const QVariant& pEmailConf) {
    ASSERT_TRUE(Dm().ExecutarScript(QStringLiteral("DELETE FROM hotel"), true));
    ASSERT_TRUE(Dm().ExecutarScript(
        QStringLiteral("INSERT INTO hotel (hot_codigo, hot_nome, hot_emailconf) VALUES (1, %1, %2)")
            .arg(Literal(kHotel), Literal(pEmailConf)),
        true));
}

// A loopback port where nothing listens.
int PortaFechada() {
    // Binds port 0 to learn a free port, then closes the socket so nothing listens on it.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), n);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// Non-string elements become empty strings.
QStringList Strings(const QJsonArray& p) {
    QStringList r;
    for (const QJsonValue& v : p)
        r << v.toString();
    return r;
}

// Every value of a header, names compared as mail readers compare them.
QStringList Cabecalho(const QJsonObject& pMsg, const QString& pNome) {
    // "cabecalhos" is an array of [name, value] pairs, so a header sent twice gives two entries
    // and tests can demand exactly one.
    QStringList r;
    for (const QJsonValue& par : pMsg.value("cabecalhos").toArray())
        if (par[0].toString().compare(pNome, Qt::CaseInsensitive) == 0)
            r << par[1].toString();
    return r;
}

bool SeteBits(const QString& pBruto) {
    for (QChar c : pBruto)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

bool NoCI() { return qEnvironmentVariableIsSet("CI"); }

// Declares var in the enclosing scope; FAIL and GTEST_SKIP return from the test body, so it
// belongs at the top of a test.
#define EXIGIR_SERVIDOR(var, nome)                                                          \
    const auto var = ServidorSMTPTeste::Abrir(nome);                                        \
    if (!var) {                                                                             \
        if (NoCI())                                                                         \
            FAIL() << "SMTP server '" << nome << "' of the fixture is not running";         \
        GTEST_SKIP() << "SMTP server '" << nome << "' not running (start tests via ctest)"; \
    }

// A fresh database with the hotel's record, the two SMTP servers of the fixture, their
// certificate trusted, and a recipient address no other test uses.
// Lower-case so that the CTest names ("email.*") match the test file's name.
class email : public ::testing::Test {
protected:
    void SetUp() override {
        tls = ServidorSMTPTeste::Abrir("tls");
        plano = ServidorSMTPTeste::Abrir("plano");
        // In CI the FAIL returns from SetUp before the skip is reached; either way the test body
        // does not run.
        if (!tls || !plano) {
            if (NoCI())
                FAIL() << "the SMTP fixture is not running";
            GTEST_SKIP() << "the SMTP fixture is not running (start tests via ctest)";
        }
        // Trusts the fixture's certificate; TearDown clears it again.
        TEmail::SetArquivoCA(ServidorSMTPTeste::ArquivoCA());
        destino = NovoDestino();
        GravarHotel(kCopia);
    }
    void TearDown() override {
        TEmail::SetArquivoCA({});
        TRelogio::Liberar();
    }

    static QString NovoDestino() {
        return "resp-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "@example.com";
    }
    TConfigSMTP ConfigTls() const {
        return {QStringLiteral("127.0.0.1"), ServidorSMTPTeste::Usuario(),
                ServidorSMTPTeste::Senha(), tls->Porta(), 1};
    }
    TConfigSMTP ConfigPlano() const { return {QStringLiteral("127.0.0.1"), {}, {}, plano->Porta(), 0}; }

    bool Enviar(const QString& pAssunto = kAssunto, const QString& pHtml = kHtml) {
        return TEmail::EnviarEmail(pAssunto, kNomeDest, destino, pHtml);
    }
    // When nothing arrived, value(0) is an empty object, so the later checks fail instead of
    // indexing out of range.
    static QJsonObject Unica(const ServidorSMTPTeste& pServidor, const QString& pDestino) {
        const QList<QJsonObject> l = pServidor.Recebidas(pDestino);
        EXPECT_EQ(l.size(), 1) << "messages for " << pDestino.toStdString();
        return l.value(0);
    }

    DmTeste db;
    std::optional<ServidorSMTPTeste> tls;
    std::optional<ServidorSMTPTeste> plano;
    QString destino;
};

TEST_F(email, NoticeGoesOverStartTlsLoggedInWithTheHotelCopyInTheEnvelopeOnly) {
    GravarCfg(ConfigTls());
    ASSERT_TRUE(Enviar());
    const QJsonObject msg = Unica(*tls, destino);
    // The copy address is in the envelope but appears nowhere in the raw text.
    EXPECT_TRUE(msg.value("tls").toBool());
    EXPECT_EQ(msg.value("login").toString(), ServidorSMTPTeste::Usuario());
    EXPECT_EQ(msg.value("de").toString(), kRemetente);
    EXPECT_EQ(Strings(msg.value("para").toArray()), QStringList({destino, kCopia}));
    // The recipient must not learn that the hotel keeps a copy.
    EXPECT_TRUE(Cabecalho(msg, "Bcc").isEmpty());
    EXPECT_FALSE(msg.value("bruto").toString().contains(kCopia));
}

TEST_F(email, HeadersNameTheHotelAndRecipientDecodeToTheSubjectAndCarryDateAndMessageId) {
    // 14:03:07 at UTC-3 is 17:03:07 UTC; the Date header must keep the -0300 offset while data_utc
    // carries the same instant.
    const QDateTime agora(QDate(2025, 3, 1), QTime(14, 3, 7), QTimeZone(-3 * 3600));
    TRelogio::Fixar(agora);
    GravarCfg(ConfigPlano());
    ASSERT_TRUE(Enviar());
    const QJsonObject msg = Unica(*plano, destino);
    const QString hotel = kHotel + " <" + kRemetente + ">";
    EXPECT_EQ(Cabecalho(msg, "From"), QStringList(hotel));
    EXPECT_EQ(Cabecalho(msg, "Reply-To"), QStringList(hotel));
    EXPECT_EQ(Cabecalho(msg, "To"), QStringList(kNomeDest + " <" + destino + ">"));
    EXPECT_EQ(Cabecalho(msg, "Subject"), QStringList(kAssunto));
    EXPECT_EQ(Cabecalho(msg, "Date"), QStringList("Sat, 01 Mar 2025 14:03:07 -0300"));
    EXPECT_EQ(qint64(msg.value("data_utc").toDouble()), agora.toSecsSinceEpoch());
    const QStringList id = Cabecalho(msg, "Message-ID");
    ASSERT_EQ(id.size(), 1);
    // One bracketed id whose domain is the sender's, hotel.example.
    EXPECT_TRUE(QRegularExpression(R"(^<[^<>@\s]+@hotel\.example>$)").match(id[0]).hasMatch()) << id[0].toStdString();
    EXPECT_TRUE(Cabecalho(msg, "Disposition-Notification-To").isEmpty());
    // Accented names and subject travel encoded: the message itself is plain ASCII.
    EXPECT_TRUE(SeteBits(msg.value("bruto").toString()));
}

TEST_F(email, BodyIsTheHtmlRootThenThePlainTextNoteBothLatin1Base64) {
    GravarCfg(ConfigPlano());
    // ê and á exist in ISO-8859-1 and stay as they are; €, “ and ” do not, so they become &#8364;,
    // &#8220; and &#8221; below.
    const QString html = QStringLiteral("<html><body>\n<p>Prêmio: 100 € “já”</p>\n</body></html>");
    ASSERT_TRUE(Enviar(kAssunto, html));
    const QJsonObject msg = Unica(*plano, destino);
    EXPECT_EQ(msg.value("tipo").toString(), "multipart/related");
    const QJsonArray partes = msg.value("partes").toArray();
    ASSERT_EQ(partes.size(), 2);
    for (const QJsonValue& p : partes) {
        EXPECT_EQ(p["charset"].toString(), "iso-8859-1");
        EXPECT_EQ(p["codificacao"].toString(), "base64");
        EXPECT_EQ(p["disposicao"].toString(), "inline");
    }
    EXPECT_EQ(partes[0]["tipo"].toString(), "text/html");
    // Characters ISO-8859-1 lacks survive as character references; lines end in CRLF.
    EXPECT_EQ(partes[0]["texto"].toString(),
              "<html><body>\r\n<p>Prêmio: 100 &#8364; &#8220;já&#8221;</p>\r\n</body></html>\r\n");
    EXPECT_EQ(partes[1]["tipo"].toString(), "text/plain");
    EXPECT_EQ(partes[1]["texto"].toString().trimmed(), kNota);
}

TEST_F(email, BlindCopyOnlyWhenTheHotelHasACopyAddress) {
    struct Caso {
        QVariant emailConf;
        bool copia;
    };
    // An address gives a copy; a blank string and NULL give none.
    const Caso casos[] = {{kCopia, true}, {QStringLiteral("   "), false}, {QVariant(), false}};
    GravarCfg(ConfigPlano());
    QStringList ids;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.emailConf.isValid() ? "'" + c.emailConf.toString().toStdString() + "'" : "NULL");
        GravarHotel(c.emailConf);
        // A fresh address each round, so Unica sees only this round's message.
        destino = NovoDestino();
        ASSERT_TRUE(Enviar());
        const QJsonObject msg = Unica(*plano, destino);
        const QStringList esperado = c.copia ? QStringList{destino, kCopia} : QStringList{destino};
        EXPECT_EQ(Strings(msg.value("para").toArray()), esperado);
        ids << Cabecalho(msg, "Message-ID");
    }
    // Three sends must leave three distinct ids after duplicates are removed.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 3) << "every message needs its own Message-ID";
}

TEST_F(email, EmptyPasswordSendsWithoutLoggingIn) {
    TConfigSMTP c = ConfigTls();
    // Without a password there is no login, yet the ssl flag of 1 still forces TLS.
    c.senha.clear();
    GravarCfg(c);
    ASSERT_TRUE(Enviar());
    const QJsonObject msg = Unica(*tls, destino);
    EXPECT_TRUE(msg.value("login").isNull());
    EXPECT_TRUE(msg.value("tls").toBool());
}

TEST_F(email, FailuresGiveFalseAndDeliverNothing) {
    struct Caso {
        const char* nome;
        TConfigSMTP config;
        QString arquivoCA;
    };
    const QString ca = ServidorSMTPTeste::ArquivoCA();
    const TConfigSMTP ok = ConfigTls();
    // The empty host is written as '' rather than NULL; the first case points an ssl setting at
    // the server that offers no STARTTLS.
    const Caso casos[] = {
        {"STARTTLS required, server without it", {ok.host, {}, {}, plano->Porta(), 1}, ca},
        {"login refused", {ok.host, ok.login, QStringLiteral("errada"), ok.porta, 1}, ca},
        {"nothing listening", {ok.host, ok.login, ok.senha, PortaFechada(), 1}, ca},
        {"no server configured", {QString(), ok.login, ok.senha, ok.porta, 1}, ca},
        // Only the system's certificates are trusted now: the test server's is not among them.
        {"server certificate not trusted", ok, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GravarCfg(c.config);
        TEmail::SetArquivoCA(c.arquivoCA);
        EXPECT_FALSE(Enviar());
        // Both servers are checked because the first case targets plano.
        EXPECT_TRUE(tls->Recebidas(destino).isEmpty());
        EXPECT_TRUE(plano->Recebidas(destino).isEmpty());
    }
}

TEST_F(email, LineBreaksInTextsCannotAddHeadersOrRecipients) {
    GravarCfg(ConfigPlano());
    const QString intruso = QStringLiteral("intruso@fora.example");
    ASSERT_TRUE(TEmail::EnviarEmail("Aviso\r\nBcc: " + intruso, "Maria\r\nCc: " + intruso, destino, kHtml));
    const QJsonObject msg = Unica(*plano, destino);
    // CR and LF each become a space, hence the two spaces before Bcc.
    EXPECT_EQ(Cabecalho(msg, "Subject"), QStringList("Aviso  Bcc: " + intruso));
    EXPECT_TRUE(Cabecalho(msg, "Bcc").isEmpty());
    EXPECT_TRUE(Cabecalho(msg, "Cc").isEmpty());
    EXPECT_EQ(Strings(msg.value("para").toArray()), QStringList({destino, kCopia}));

    // An address that would end the SMTP command is refused before anything is sent.
    EXPECT_FALSE(TEmail::EnviarEmail(kAssunto, kNomeDest, destino + ">\r\nRCPT TO:<" + intruso, kHtml));
    EXPECT_TRUE(plano->Recebidas(intruso).isEmpty());
    // Still one: the message from the first send, and nothing from the refused one.
    EXPECT_EQ(plano->Recebidas(destino).size(), 1);
}

TEST_F(email, FilesFollowTheTwoTextPartsAsAttachmentsOrInlineWithContentId) {
    GravarCfg(ConfigPlano());
    PastaTeste pasta;
    // Eight bytes with NUL, 0xFF and CRLF, given an explicit length so the NUL does not end the
    // array; they must survive base64 unchanged.
    const QByteArray bytes("\x00\xff\r\n\x89PNG", 8);
    const QString arquivo = pasta.Escrever("logo.png", bytes);
    ASSERT_TRUE(TEmail::EnviarEmail(kAssunto, kNomeDest, destino, kHtml, {arquivo}));

    TEmail email;
    email.CarregarSMTPHotel();
    const QString inline_ = NovoDestino();
    email.MontarMensagem(kAssunto, kNomeDest, inline_, kHtml);
    email.EmbutirAnexo(arquivo, "logo1");
    email.EmbutirAnexo(pasta.Arquivo("nao-existe.png"), "logo2"); // skipped: no such file
    ASSERT_TRUE(email.Enviar());

    struct Caso {
        QString destino;
        const char* disposicao;
        QJsonValue contentId;
    };
    // The file sent through EnviarEmail has no content id, while the embedded one carries <logo1>.
    for (const Caso& c : {Caso{destino, "attachment", QJsonValue::Null}, Caso{inline_, "inline", "<logo1>"}}) {
        SCOPED_TRACE(c.disposicao);
        const QJsonArray partes = Unica(*plano, c.destino).value("partes").toArray();
        ASSERT_EQ(partes.size(), 3);
        EXPECT_EQ(partes[0]["tipo"].toString(), "text/html");
        EXPECT_EQ(partes[1]["tipo"].toString(), "text/plain");
        EXPECT_EQ(partes[2]["arquivo"].toString(), "logo.png");
        EXPECT_EQ(partes[2]["disposicao"].toString(), c.disposicao);
        EXPECT_EQ(partes[2]["content_id"], c.contentId);
        EXPECT_EQ(QByteArray::fromBase64(partes[2]["texto"].toString().toLatin1()), bytes);
    }

    // A file that cannot be read fails the message instead of sending it without the file.
    const QString sem = NovoDestino();
    EXPECT_FALSE(TEmail::EnviarEmail(kAssunto, kNomeDest, sem, kHtml, {pasta.Arquivo("sumiu.pdf")}));
    EXPECT_TRUE(plano->Recebidas(sem).isEmpty());
}

TEST_F(email, TestarSMTPConnectsAndLogsInWithoutSending) {
    struct Caso {
        QString senha;
        bool aceita;
    };
    for (const Caso& c : {Caso{ServidorSMTPTeste::Senha(), true}, Caso{"errada", false}}) {
        SCOPED_TRACE(c.senha.toStdString());
        TConfigSMTP cfg = ConfigTls();
        cfg.senha = c.senha;
        GravarCfg(cfg);
        TEmail email;
        email.CarregarSMTPHotel();
        EXPECT_EQ(email.Host(), "127.0.0.1");
        // On a mismatch the client's last error is printed.
        EXPECT_EQ(email.TestarSMTP(), c.aceita) << email.Cliente().UltimoErro().toStdString();
    }
}

TEST_F(email, SettingsThatCannotBeReadPropagateOutOfEnviarEmail) {
    GravarCfg(ConfigPlano());
    // Dropping the column makes reading the settings fail; the exception must reach the caller
    // instead of becoming a false return.
    ASSERT_TRUE(Dm().ExecutarScript(QStringLiteral("ALTER TABLE cfg DROP cfg_emailconfrec"), true));
    EXPECT_THROW(Enviar(), EBancoDados);
    EXPECT_TRUE(plano->Recebidas(destino).isEmpty());
}

TEST_F(email, MissingOrNonPositivePortMeansPort25) {
    EXIGIR_SERVIDOR(porta25, "porta25");
    struct Caso {
        QVariant porta;
        int ssl;
    };
    // NULL, 0 and -1 all reach the server on port 25; with ssl 1 on port 0 the message must arrive
    // over TLS.
    const Caso casos[] = {{QVariant(), 0}, {0, 1}, {-1, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta.isValid() ? c.porta.toString().toStdString() : "NULL");
        GravarCfg({QStringLiteral("127.0.0.1"), {}, {}, c.porta, c.ssl});
        destino = NovoDestino();
        ASSERT_TRUE(Enviar());
        EXPECT_EQ(Unica(*porta25, destino).value("tls").toBool(), c.ssl == 1);
    }
}

} // namespace
