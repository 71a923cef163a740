/*
 * Converts text between Unicode and the bytes a connection uses. When a statement holds a
 * character that WIN1252 can't hold, it also finds the column that character belongs to. For that,
 * a small tokenizer splits the statement into names, literals and symbols. Coluna takes the
 * literal that covers the character and tries first the INSERT column list, then the name the
 * literal is compared with. The encoding is fixed at construction from lc_ctype.
 */
#include "db/TCodificacaoBD.h"

#include "db/ECaractereInvalido.h"
#include "db/TConexao.h"
#include "db/TWin1252.h"

#include <QList>

namespace {
struct TToken {
    enum Tipo { Nome, Literal, Simbolo } tipo;
    QString texto;
    qsizetype inicio;
    qsizetype fim; // one past the last character
};

// A doubled quote inside the literal is an escaped quote and does not end it: in 'd''água' the
// pair is skipped. An unclosed literal runs to the end of the text.
qsizetype FimLiteral(const QString& s, qsizetype i, QChar aspa) {
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != aspa)
            continue;
        if (j + 1 < s.size() && s[j + 1] == aspa) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

qsizetype FimComentario(const QString& s, qsizetype i) {
    if (s.mid(i, 2) == QLatin1String("--")) {
        const qsizetype fim = s.indexOf(u'\n', i);
        return fim < 0 ? s.size() : fim;
    }
    const qsizetype fim = s.indexOf(QLatin1String("*/"), i + 2);
    return fim < 0 ? s.size() : fim + 2;
}

bool ParteDeNome(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

QList<TToken> Tokens(const QString& s) {
    QList<TToken> tokens;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        qsizetype fim = i + 1;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("--") || s.mid(i, 2) == QLatin1String("/*")) {
            i = FimComentario(s, i);
            continue;
        }
        TToken::Tipo tipo = TToken::Simbolo;
        QString texto;
        if (c == u'\'') {
            tipo = TToken::Literal;
            fim = FimLiteral(s, i, c);
        } else if (c == u'"') {
            tipo = TToken::Nome;
            fim = FimLiteral(s, i, c);
            // The name's text drops the surrounding double quotes, so "NOME" compares like a plain
            // NOME.
            texto = s.mid(i + 1, fim - i - 2);
        } else if (ParteDeNome(c)) {
            while (fim < s.size() && ParteDeNome(s[fim]))
                ++fim;
            // A run that starts with a digit, such as 42, is a number and counts as a literal. Any
            // other single character becomes a one-character symbol.
            tipo = c.isDigit() ? TToken::Literal : TToken::Nome;
        }
        if (texto.isEmpty())
            texto = s.mid(i, fim - i);
        tokens.append({tipo, texto, i, fim});
        i = fim;
    }
    return tokens;
}

bool E(const TToken& t, const char* pTexto) { return t.texto.compare(QLatin1String(pTexto), Qt::CaseInsensitive) == 0; }

bool EmLista(const TToken& t, std::initializer_list<const char*> pLista) {
    for (const char* p : pLista)
        if (E(t, p))
            return true;
    return false;
}

// "INSERT ... INTO t (a, b) VALUES (x, y)": the column at the literal's place in the list.
QString ColunaDoValues(const QList<TToken>& t, qsizetype k) {
    qsizetype values = -1;
    for (qsizetype i = k - 1; i >= 0 && values < 0; --i)
        if (t[i].tipo == TToken::Nome && E(t[i], "VALUES"))
            values = i;
    // The literal must sit inside a parenthesised list right after the nearest VALUES.
    if (values < 0 || values + 1 >= t.size() || t[values + 1].texto != u'(')
        return {};
    int nivel = 0, item = 0;
    for (qsizetype i = values + 1; i < k; ++i) {
        // Commas are counted only at depth 1, so in VALUES (1, f(2, 3), 'x') the literal is item
        // 2. If the depth falls to zero before the literal, the literal lies after the list and no
        // column is given.
        nivel += t[i].texto == u'(' ? 1 : t[i].texto == u')' ? -1 : 0;
        if (nivel == 1 && t[i].texto == u',')
            ++item;
        if (nivel <= 0)
            return {};
    }
    QStringList colunas;
    for (qsizetype i = 0; i < values; ++i) {
        // Looks for INTO, the table name and "(", then collects the name at the start of each
        // item: INSERT INTO t (a, b) VALUES (1, 'x') yields b.
        if (!E(t[i], "INTO") || i + 2 >= values || t[i + 2].texto != u'(')
            continue;
        bool inicioItem = true;
        for (qsizetype j = i + 3; j < values && t[j].texto != u')'; ++j) {
            if (inicioItem && t[j].tipo == TToken::Nome)
                colunas << t[j].texto;
            inicioItem = t[j].texto == u',';
        }
        break;
    }
    return item < colunas.size() ? colunas[item] : QString();
}

// "SET a = x", "WHERE UPPER(a) LIKE x", "a IN (x, y)": the name the literal is given to or
// compared with, before any word that starts another part of the statement.
QString ColunaComparada(const QList<TToken>& t, qsizetype k) {
    // Walks back over symbols, literals and the connecting words of the second list, and stops
    // with nothing at a word that starts another clause. In WHERE UPPER(nome) LIKE 'x' it passes
    // LIKE and the parentheses and returns nome.
    for (qsizetype i = k - 1; i >= 0; --i) {
        if (t[i].tipo != TToken::Nome)
            continue;
        if (EmLista(t[i], {"SELECT", "WHERE", "AND", "OR", "SET", "VALUES", "FROM", "ON", "WHEN", "THEN", "ELSE",
                           "CASE", "BY", "HAVING", "JOIN", "RETURNING", "MATCHING"}))
            return {};
        if (!EmLista(t[i], {"LIKE", "CONTAINING", "STARTING", "WITH", "IN", "NOT", "IS", "BETWEEN", "UPPER", "LOWER",
                            "TRIM", "CAST", "AS", "COALESCE", "ESCAPE", "COLLATE", "SIMILAR", "TO", "VARCHAR", "CHAR",
                            "CHARACTER", "NULL", "DISTINCT", "FROM"}))
            return t[i].texto;
    }
    return {};
}

QString Coluna(const QString& pSql, qsizetype pPosicao) {
    const QList<TToken> tokens = Tokens(pSql);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        // A position in a comment or in whitespace falls inside no token and gives no column.
        if (tokens[k].inicio > pPosicao || pPosicao >= tokens[k].fim)
            continue;
        if (tokens[k].tipo != TToken::Literal)
            return {};
        const QString coluna = ColunaDoValues(tokens, k);
        return coluna.isEmpty() ? ColunaComparada(tokens, k) : coluna;
    }
    return {};
}

char32_t CaractereEm(const QString& pTexto, qsizetype pPosicao) {
    const QChar c = pTexto[pPosicao];
    // A character outside the BMP is a surrogate pair, and it is reported as its full code point.
    if (c.isHighSurrogate() && pPosicao + 1 < pTexto.size() && pTexto[pPosicao + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, pTexto[pPosicao + 1]);
    return c.unicode();
}

unsigned IdDoNome(const QString& pLcCtype) {
    const QString nome = pLcCtype.trimmed().toUpper();
    // Names are trimmed and upper-cased, so " utf8" selects UTF-8. Any other non-empty name
    // besides NONE is treated as WIN1252.
    if (nome == QLatin1String("UTF8") || nome == QLatin1String("UNICODE_FSS"))
        return TCodificacaoBD::kUtf8;
    if (nome.isEmpty() || nome == QLatin1String("NONE"))
        return TCodificacaoBD::kNone;
    return TCodificacaoBD::kWin1252;
}
} // namespace

TCodificacaoBD::TCodificacaoBD(const QString& pLcCtype) : fId(IdDoNome(pLcCtype)) {}

TCodificacaoBD TCodificacaoBD::DaConexao(const TConexao& pConexao) {
    return TCodificacaoBD(pConexao.Param(QStringLiteral("lc_ctype")));
}

QByteArray TCodificacaoBD::Codificar(const QString& pTexto, const QString& pCampo) const {
    // UTF-8 can hold any character, so no check is made.
    if (Utf8())
        return pTexto.toUtf8();
    const qsizetype fora = TWin1252::PrimeiroForaDoConjunto(pTexto);
    if (fora >= 0)
        throw ECaractereInvalido(pCampo, CaractereEm(pTexto, fora));
    return TWin1252::Codificar(pTexto);
}

QByteArray TCodificacaoBD::CodificarComando(const QString& pSql) const {
    if (Utf8())
        return pSql.toUtf8();
    const qsizetype fora = TWin1252::PrimeiroForaDoConjunto(pSql);
    if (fora >= 0)
        throw ECaractereInvalido(Coluna(pSql, fora), CaractereEm(pSql, fora));
    return TWin1252::Codificar(pSql);
}

QString TCodificacaoBD::Decodificar(const char* pBytes, qsizetype pTamanho, unsigned pCharSet) {
    const QByteArrayView bytes(pBytes, pTamanho);
    QString texto;
    // Only the low byte is compared. OCTETS and ISO8859_1 map byte for byte, while NONE, WIN1252
    // and every other set go through the WIN1252 table.
    switch (pCharSet & 0xFF) {
    case kOctets:
    case kIso8859_1: texto = QString::fromLatin1(bytes); break;
    case kUtf8:
    case kUnicodeFss: texto = QString::fromUtf8(bytes); break;
    default: texto = TWin1252::Decodificar(bytes); break;
    }
    if (pCharSet != kOctets)
        texto.remove(QChar(u'\0'));
    return texto;
}

QString TCodificacaoBD::DecodificarNome(const char* pNome) const {
    // qstrlen stops at the first NUL, so the name ends there.
    return Decodificar(pNome, qsizetype(qstrlen(pNome)), Utf8() ? kUtf8 : kWin1252);
}
