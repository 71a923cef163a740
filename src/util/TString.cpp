#include "util/TString.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

QString TString::VarParaTexto(const QVariant& pValor) {
    // A typed null (an SQL NULL read from the database) would otherwise print as "0".
    if (!pValor.isValid() || pValor.isNull())
        return {};
    return pValor.toString();
}

namespace {

// The printer's replacement for one upper-cased character; a null QChar drops it.
QChar SemAcento(QChar c) {
    const char16_t u = c.unicode();
    if (u == 39) return QChar();
    if (u == 170) return u'a';
    if (u == 186) return u'o';
    if (u >= 192 && u <= 196) return u'A';
    if (u == 199) return u'C';
    if (u >= 200 && u <= 203) return u'E';
    if (u >= 204 && u <= 207) return u'I';
    if (u == 209) return u'N';
    if (u >= 210 && u <= 214) return u'O';
    if (u >= 217 && u <= 220) return u'U';
    if (u == 376) return u'Y';
    return c;
}

} // namespace

QString TString::Acentos(const QString& texto) {
    // Brazilian Portuguese rules whatever the machine's locale, so a server set to another
    // language (Turkish dotted i, for one) prints the same coupon.
    static const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    const QString maiusculas = ptBR.toUpper(texto);
    QString saida;
    saida.reserve(maiusculas.size());
    for (const QChar c : maiusculas) {
        const QChar r = SemAcento(c);
        if (!r.isNull())
            saida.append(r);
    }
    return saida;
}

QString TString::Preencher(const QString& pTexto, int pTam) {
    return Preencher(pTexto, pTam, false);
}

QString TString::Preencher(const QString& pTexto, int pTam, bool pCentro) {
    return Preencher(pTexto, pTam, pCentro, false);
}

QString TString::Preencher(const QString& pTexto, int pTam, bool pCentro, bool pCortarExcesso) {
    return Preencher(pTexto, pTam, pCentro ? TAlignment::taCenter : TAlignment::taLeftJustify,
                     pCortarExcesso);
}

QString TString::Preencher(const QString& pTexto, int pTam, TAlignment pAlign) {
    return Preencher(pTexto, pTam, pAlign, false);
}

namespace {

// Blanks go alternately to the end and the front, so an odd surplus leans to the end.
QString Centralizar(const QString& pTexto, int pTam) {
    const qsizetype tam = pTam;
    const qsizetype l = pTexto.size();
    if (l >= tam)
        return pTexto;
    if (l == tam - 1)
        return pTexto + u' ';
    qsizetype frente = 0;
    for (qsizetype k = 0; k < tam - l; ++k)
        if ((l + k) % 2 == 0)
            ++frente;
    return QString(frente, u' ') + pTexto + QString(tam - l - frente, u' ');
}

} // namespace

QString TString::Preencher(const QString& pTexto, int pTam, TAlignment pAlign,
                           bool pCortarExcesso) {
    const qsizetype falta = qsizetype(pTam) - pTexto.size();
    QString saida;
    switch (pAlign) {
    case TAlignment::taRightJustify:
        saida = falta > 0 ? QString(falta, u' ') + pTexto : pTexto;
        break;
    case TAlignment::taCenter:
        saida = Centralizar(pTexto, pTam);
        break;
    case TAlignment::taLeftJustify:
    default:
        saida = falta > 0 ? pTexto + QString(falta, u' ') : pTexto;
        break;
    }
    if (pCortarExcesso && saida.size() > pTam)
        saida.truncate(qMax(pTam, 0));
    return saida;
}

namespace {

// A number written with "(area)prefix-suffix" delimiters, split into its groups.
struct TFoneAgrupado {
    bool temArea = false;
    QString area, prefixo, sufixo;
};

TFoneAgrupado Agrupar(const QString& s) {
    enum { Nenhum, Area, Prefixo, Sufixo } grupo = Nenhum;
    TFoneAgrupado f;
    for (const QChar c : s) {
        if (c == u'(') {
            grupo = Area;
            f.temArea = true;
        } else if (c == u')' && grupo == Area) {
            grupo = Prefixo;
        } else if (c == u'-' && grupo == Prefixo) {
            grupo = Sufixo;
        } else if (grupo == Area) {
            f.area += c;
        } else if (grupo == Prefixo) {
            f.prefixo += c;
        } else if (grupo == Sufixo) {
            f.sufixo += c;
        }
    }
    return f;
}

// A plain string of digits laid out by its length: local numbers, 0800 lines, numbers
// with a two-digit area code or with a leading-zero carrier code.
QString FormatarPorTamanho(const QString& s) {
    // c(i, n): n characters from the i-th, counted from 1 as the layouts are written.
    const auto c = [&s](qsizetype i, qsizetype n) { return s.mid(i - 1, n); };
    const bool e0800 = s.startsWith(u"0800");
    const bool e0 = s.startsWith(u'0');
    switch (s.size()) {
    case 7: return c(1, 3) + u'-' + c(4, 4);
    case 8: return c(1, 4) + u'-' + c(5, 4);
    case 9: return c(1, 5) + u'-' + c(6, 4);
    case 10:
        if (e0800) return c(1, 4) + QStringLiteral(" - ") + c(5, 6);
        if (e0) return u'(' + c(1, 3) + QStringLiteral(") ") + c(4, 3) + u'-' + c(7, 4);
        return u'(' + c(1, 2) + QStringLiteral(") ") + c(3, 4) + u'-' + c(7, 4);
    case 11:
        if (e0800) return c(1, 4) + QStringLiteral(" - ") + c(5, 7);
        if (e0) return u'(' + c(1, 3) + QStringLiteral(") ") + c(4, 4) + u'-' + c(8, 4);
        return u'(' + c(1, 2) + QStringLiteral(") ") + c(3, 5) + u'-' + c(8, 4);
    case 12:
        if (s.startsWith(u'9'))
            return c(1, 1) + QStringLiteral(" (") + c(3, 2) + QStringLiteral(") ") + c(5, 4) + u'-' + c(9, 4);
        return u'(' + c(1, 3) + QStringLiteral(") ") + c(4, 5) + u'-' + c(9, 4);
    default: return s;
    }
}

} // namespace

QString TString::FormataFone(const QVariant& pStrFone, const QString& Area) {
    const QString s = VarParaTexto(pStrFone).trimmed();
    const TFoneAgrupado f = Agrupar(s);
    if (!f.temArea)
        return FormatarPorTamanho(s);
    QString saida = u'(' + (f.area.isEmpty() ? Area : f.area) + QStringLiteral(") ") + f.prefixo;
    if (!f.sufixo.isEmpty())
        saida += u'-' + f.sufixo;
    return saida;
}

bool TString::ValidarEmail(const QString& pEmail, bool pMultiplosEmails) {
    // Searched, not anchored: an address is accepted when any part of it looks like one.
    static const QRegularExpression padrao(
        QStringLiteral(R"([_a-zA-Z\d\-\.]+@([_a-zA-Z\d\-]+(\.[_a-zA-Z\d\-]+)+))"));
    const QStringList enderecos = pMultiplosEmails ? pEmail.split(u';') : QStringList{pEmail};
    bool valido = false;
    for (const QString& endereco : enderecos) {
        const QString e = endereco.trimmed();
        if (e.isEmpty())
            continue;
        valido = padrao.match(e).hasMatch();
        if (!valido)
            break;
    }
    return valido;
}
