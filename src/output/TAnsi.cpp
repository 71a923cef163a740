#include "output/TAnsi.h"

#include <QHash>
#include <QStringDecoder>

namespace {

// Every byte of the code page and the character it stands for, read from Qt's own table.
QHash<char32_t, char> MontarTabela() {
    QHash<char32_t, char> tabela;
    QStringDecoder decodificador("windows-1252");
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString c = decodificador.decode(QByteArrayView(&byte, 1));
        if (c.size() == 1 && !decodificador.hasError())
            tabela.insert(c.at(0).unicode(), byte);
        decodificador.resetState();
    }
    return tabela;
}

} // namespace

QByteArray TAnsi::Codificar(const QString& pTexto) {
    static const QHash<char32_t, char> tabela = MontarTabela();
    QByteArray saida;
    saida.reserve(pTexto.size());
    for (const char32_t c : pTexto.toUcs4())
        saida.append(tabela.value(c, '?'));
    return saida;
}
