#include "output/TImpressoraNaoFiscal.h"

#include "db/TCaminho.h"
#include "db/TIni.h"

#include <QStringList>

namespace {

const QString kSecao = QStringLiteral("IMPRESSORA_NAO_FISCAL");

// Only a to z: the maker's name is matched as the settings file spells it, accents and
// blanks included.
QString MaiusculasAscii(QString pTexto) {
    for (QChar& c : pTexto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return pTexto;
}

bool Branco(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

// A double-quoted item: the text up to the closing quote, a doubled quote standing for one.
QString ItemEntreAspas(const QString& s, qsizetype& i) {
    QString item;
    ++i;
    while (i < s.size()) {
        if (s.at(i) == u'"') {
            if (i + 1 < s.size() && s.at(i + 1) == u'"') {
                item += u'"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item += s.at(i++);
    }
    // Whatever follows the closing quote up to the next separator belongs to no item.
    while (i < s.size() && !Branco(s.at(i)) && s.at(i) != u',')
        ++i;
    return item;
}

// Comma text as the settings files have always been read: blanks around items are
// separators too, and a comma at the very end adds an empty item.
QStringList ItensVirgula(const QString& s) {
    QStringList itens;
    qsizetype i = 0;
    while (i < s.size() && Branco(s.at(i)))
        ++i;
    while (i < s.size()) {
        if (s.at(i) == u'"') {
            itens << ItemEntreAspas(s, i);
        } else {
            const qsizetype inicio = i;
            while (i < s.size() && !Branco(s.at(i)) && s.at(i) != u',')
                ++i;
            itens << s.mid(inicio, i - inicio);
        }
        while (i < s.size() && Branco(s.at(i)))
            ++i;
        if (i < s.size() && s.at(i) == u',') {
            if (i + 1 == s.size())
                itens << QString();
            do
                ++i;
            while (i < s.size() && Branco(s.at(i)));
        }
    }
    return itens;
}

} // namespace

int TImpressoraNaoFiscal::Fabricante() {
    const QString nome = MaiusculasAscii(TIni::ReadStr(TCaminho::IniKVEX(), kSecao, QStringLiteral("FABRICANTE")));
    if (nome == u"DARUMA")
        return kDaruma;
    if (nome == u"BEMATECH")
        return kBematech;
    if (nome == u"DIEBOLD")
        return kDiebold;
    if (nome == u"ELGIN")
        return kElgin;
    return kNenhum;
}

QString TImpressoraNaoFiscal::Caracteres(const QString& pCodigos) {
    QString saida;
    for (const QString& item : ItensVirgula(pCodigos)) {
        bool ok = false;
        const int codigo = item.toInt(&ok);
        if (!ok || codigo < 0 || codigo > 0xFFFF)
            break;
        saida += QChar(char16_t(codigo));
    }
    return saida;
}

QString TImpressoraNaoFiscal::Prefixo(int pFabricante) {
    if (pFabricante != kBematech)
        return {};
    // Sets the BEMATECH printers into the command mode the cut code belongs to.
    const char16_t prefixo[] = {29, 249, 32, 0, 27, 116, 8};
    return QString(reinterpret_cast<const QChar*>(prefixo), 7);
}

QString TImpressoraNaoFiscal::CorteDoFabricante(int pFabricante) {
    switch (pFabricante) {
    case kDaruma: return QStringLiteral("25,27,109");
    case kBematech:
    case kDiebold: return QStringLiteral("27,119");
    case kElgin: return QStringLiteral("29,86,0");
    default: return {};
    }
}

QString TImpressoraNaoFiscal::Guilhotina() {
    QString corte;
    try {
        const QString ini = TCaminho::IniKVEX();
        const int fabricante = Fabricante();
        QString codigos = TIni::ReadStr(ini, kSecao, QStringLiteral("CODIGOS_ASCII"));
        if (codigos.isEmpty())
            codigos = CorteDoFabricante(fabricante);
        corte = Prefixo(fabricante);
        corte += Caracteres(codigos);
        // The cut codes belong in IMPRESSORA_NAO_FISCAL; a copy left under GUILHOTINA goes.
        TIni::DeleteKey(ini, QStringLiteral("GUILHOTINA"), QStringLiteral("CODIGOS_ASCII"));
    } catch (...) {
    }
    return corte;
}
