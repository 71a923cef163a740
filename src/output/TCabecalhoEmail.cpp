/*
 * Turns header values into 7-bit bytes. SemControle first turns control and line-separator
 * characters into spaces, so no value can start a new header line. Text is then sent as Latin-1
 * when every character is at most 0x7E, otherwise split into UTF-8 encoded words by
 * PalavrasCodificadas. Dates, Message-IDs and the address check stand on their own.
 */
#include "output/TCabecalhoEmail.h"

#include <QLocale>
#include <QSysInfo>
#include <QUuid>

namespace {
// Encoded words may be at most 75 characters; "=?UTF-8?B?" and "?=" leave 63 for base64,
// which carry 45 bytes.
constexpr int kBytesPorPalavra = 45;

// Only the upper bound is tested; characters below 0x20 are expected to be gone through
// SemControle already.
bool Ascii(const QString& p) {
    for (QChar c : p)
        if (c.unicode() > 0x7E)
            return false;
    return true;
}

// The extra 0x80 test is needed because isLetterOrNumber also accepts non-ASCII letters; an empty
// domain fails.
bool DominioValido(const QString& p) {
    if (p.isEmpty())
        return false;
    for (QChar c : p)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != '.' && c != '-')
            return false;
    return true;
}
} // namespace

QString TCabecalhoEmail::SemControle(const QString& pTexto) {
    QString r = pTexto;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = ' ';
    return r;
}

QByteArray TCabecalhoEmail::PalavrasCodificadas(const QString& pTexto) {
    QByteArray r;
    QByteArray bloco;
    const auto fechar = [&] {
        if (bloco.isEmpty())
            return;
        if (!r.isEmpty())
            r += "\r\n "; // folded: the space between two encoded words is not part of the text
        r += "=?UTF-8?B?" + bloco.toBase64() + "?=";
        bloco.clear();
    };
    for (char32_t u : pTexto.toUcs4()) {
        const QByteArray caractere = QString::fromUcs4(&u, 1).toUtf8();
        // Example: a block of 44 bytes and a two-byte "ç" give 46 > 45, so the block closes at 44
        // and "ç" opens the next word.
        if (bloco.size() + caractere.size() > kBytesPorPalavra)
            fechar(); // a character is never split between two words
        bloco += caractere;
    }
    fechar();
    return r;
}

QByteArray TCabecalhoEmail::Texto(const QString& pTexto) {
    const QString limpo = SemControle(pTexto);
    // toLatin1 loses nothing here, since every character passed the ASCII test.
    if (Ascii(limpo))
        return limpo.toLatin1();
    return PalavrasCodificadas(limpo);
}

QByteArray TCabecalhoEmail::Endereco(const QString& pNome, const QString& pEmail) {
    const QString nome = SemControle(pNome).trimmed();
    const QByteArray email = SemControle(pEmail).trimmed().toLatin1();
    if (nome.isEmpty())
        return email;
    if (!Ascii(nome))
        return PalavrasCodificadas(nome) + " <" + email + ">";
    QByteArray citado = nome.toLatin1();
    // Backslashes are doubled before quotes are escaped; in the other order the backslashes added
    // for the quotes would be doubled too.
    citado.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + citado + "\" <" + email + ">";
}

QByteArray TCabecalhoEmail::Data(const QDateTime& pMomento) {
    const QLocale c = QLocale::c();
    // Example: an offset of -10800 seconds gives -180 minutes, written "-0300".
    const int minutos = pMomento.offsetFromUtc() / 60;
    const QString fuso = QStringLiteral("%1%2%3")
                             .arg(minutos < 0 ? '-' : '+')
                             .arg(qAbs(minutos) / 60, 2, 10, QChar('0'))
                             .arg(qAbs(minutos) % 60, 2, 10, QChar('0'));
    return (c.toString(pMomento, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + fuso).toLatin1();
}

QByteArray TCabecalhoEmail::MessageId(const QString& pEmailRemetente) {
    QString dominio = pEmailRemetente.section('@', -1).trimmed();
    // section('@', -1) returns the whole string when there is no '@', so that test keeps a bare
    // name from being taken as the domain.
    if (!pEmailRemetente.contains('@') || !DominioValido(dominio))
        dominio = QSysInfo::machineHostName();
    if (!DominioValido(dominio))
        dominio = QStringLiteral("localhost");
    return "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
           dominio.toLatin1() + ">";
}

bool TCabecalhoEmail::EnderecoSeguro(const QString& pEmail) {
    // Spaces, control characters and anything outside printable ASCII are refused; an empty
    // address passes this loop.
    for (QChar c : pEmail)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == '<' || c == '>' || c == ',' ||
            c == ';' || c == '"' || c == '(' || c == ')')
            return false;
    return true;
}
