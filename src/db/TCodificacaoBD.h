#pragma once

#include <QByteArray>
#include <QString>

class TConexao;

// How text crosses a connection. The program connects with lc_ctype=WIN1252, the hotel
// product's character set, and converts between Unicode and WIN1252 itself: so a column
// declared WIN1252 and a column of CHARACTER SET NONE (older hotel databases, where the
// hotel product keeps WIN1252 bytes) read and write the same bytes the hotel product does.
// A connection with lc_ctype=UTF8 (tools that build databases) sends UTF-8.
class TCodificacaoBD {
public:
    // Firebird's character set numbers.
    static constexpr unsigned kNone = 0;
    static constexpr unsigned kOctets = 1;
    static constexpr unsigned kUnicodeFss = 3;
    static constexpr unsigned kUtf8 = 4;
    static constexpr unsigned kIso8859_1 = 21;
    static constexpr unsigned kWin1252 = 53;

    // From the connection's lc_ctype parameter; none means WIN1252 bytes as they are.
    explicit TCodificacaoBD(const QString& pLcCtype);
    static TCodificacaoBD DaConexao(const TConexao& pConexao);

    // The character set number that values sent in this encoding carry.
    unsigned Id() const { return fId; }
    bool Utf8() const { return fId == kUtf8; }

    // A value for pCampo. Raises ECaractereInvalido, naming pCampo, for a character the
    // connection's character set can't hold.
    QByteArray Codificar(const QString& pTexto, const QString& pCampo) const;
    // A statement's text. A character that can't be sent raises ECaractereInvalido naming
    // the column its literal is written to or compared with, when the statement says.
    QByteArray CodificarComando(const QString& pSql) const;

    // Text of a column of character set pCharSet as the server sent it. NUL characters are
    // dropped: a NUL that the hotel product left in a text ends texts cut short in every
    // place the program copies them to (statements, printouts, e-mail).
    static QString Decodificar(const char* pBytes, qsizetype pTamanho, unsigned pCharSet);
    // A name the server sends (a column's label), which comes in the connection's set.
    QString DecodificarNome(const char* pNome) const;

private:
    unsigned fId;
};
