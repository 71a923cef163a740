#include "db/TCrypt.h"

#include "util/EConversao.h"

#include <algorithm>

#include <QByteArray>
#include <QDateTime>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr int TamanhoMaximo = 255; // a length-prefixed byte string holds up to 255 characters
constexpr int TamanhoMinimo = 10;  // at least 5 words are written
constexpr int TamanhoGrupo = 5;    // digits per word
constexpr int BrancosDecrypt = 35; // Decrypt starts from this many blanks

// The text in the 8-bit code page, one byte per character; a character the code page
// lacks becomes '?', as the system's conversion does.
QByteArray Bytes1252(const QString& s) {
    QStringEncoder lCodificador("windows-1252");
    QByteArray lBytes = lCodificador.encode(s);
    if (!lCodificador.hasError())
        return lBytes;
    lBytes.clear();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype lTam =
            (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
        QStringEncoder lUm("windows-1252");
        const QByteArray lByte = lUm.encode(QStringView(s).mid(i, lTam));
        lBytes.append(lUm.hasError() || lByte.size() != 1 ? QByteArray("?") : lByte);
        i += lTam - 1;
    }
    return lBytes;
}

QString Texto1252(const QByteArray& pBytes) {
    QStringDecoder lDecodificador("windows-1252");
    return lDecodificador.decode(pBytes);
}

} // namespace

QString TCrypt::Criptografia(bool pDescript, const QString& s) {
    return pDescript ? Decrypt(s) : Encrypt(s);
}

QString TCrypt::Encrypt(const QString& s) {
    const QByteArray lTexto = Bytes1252(s).left(TamanhoMaximo);
    const int lL = int(lTexto.size());
    const int lN = std::max(TamanhoMinimo, (lL + 2) / 2 * 2); // L + 1 rounded up to even

    // Byte 0 is the length, then the text; the byte after a text of even length that
    // needs no filling stays 0.
    QByteArray lBytes(lN, '\0');
    lBytes[0] = char(lL);
    QByteArray lEnchimento;
    if (lL > 0) {
        lEnchimento = lTexto;
        while (lEnchimento.size() < TamanhoMinimo)
            lEnchimento += lTexto;
    } else {
        // The decimal text of a millisecond tick; its last digits, which change fastest.
        lEnchimento = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        while (lEnchimento.size() < lN - 1)
            lEnchimento.prepend('0');
        lEnchimento = lEnchimento.right(lN - 1);
    }
    for (int i = 1; i < lN && i - 1 < lEnchimento.size(); ++i)
        lBytes[i] = lEnchimento.at(i - 1);

    QString lResultado;
    lResultado.reserve(lN / 2 * TamanhoGrupo);
    for (int i = 0; i < lN; i += 2) {
        const int lPalavra = quint8(lBytes.at(i)) + 256 * quint8(lBytes.at(i + 1));
        lResultado += QStringLiteral("%1").arg(lPalavra + K, TamanhoGrupo, 10, QLatin1Char('0'));
    }
    return lResultado;
}

QString TCrypt::Decrypt(const QString& s) {
    QByteArray lBytes(BrancosDecrypt + 1, ' ');
    lBytes[0] = char(BrancosDecrypt);

    qsizetype lPos = 0; // next byte to write
    for (qsizetype lInicio = 0; lInicio < s.size(); lInicio += TamanhoGrupo, lPos += 2) {
        const QStringView lGrupo = QStringView(s).mid(lInicio, TamanhoGrupo);
        int lValor = 0;
        for (const QChar c : lGrupo) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(lGrupo));
            lValor = lValor * 10 + (c.unicode() - '0');
        }
        const int lPalavra = lValor - K;
        if (lPalavra < 0 || lPalavra > 0xFFFF)
            throw EConversao(QStringLiteral("'%1' não é um valor cifrado válido").arg(lGrupo));
        if (lBytes.size() < lPos + 2)
            lBytes.resize(lPos + 2);
        lBytes[lPos] = char(lPalavra & 0xFF);
        lBytes[lPos + 1] = char(lPalavra >> 8);
    }

    const qsizetype lTam = std::min<qsizetype>(quint8(lBytes.at(0)), lBytes.size() - 1);
    return Texto1252(lBytes.mid(1, lTam));
}
