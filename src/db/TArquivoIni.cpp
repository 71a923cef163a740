/*
 * Reads a settings file into a list of lines, answers and changes keys by parsing those lines
 * again on each lookup, and writes them back. Ler decides the encoding and the state, then
 * Entender lists the lines a reader would skip. Valor, Definir and Apagar find a key through
 * Secao, FimSecao and Chave, which all run Analisar on the stored text, so an edit is seen by the
 * next lookup with no index to keep in step. Salvar joins the lines with LF, encodes them again
 * and puts the BOM back.
 */
#include "db/TArquivoIni.h"

#include "db/TWin1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");

bool Igual(const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

QString SemCr(const QString& pLinha) { return pLinha.endsWith(u'\r') ? pLinha.chopped(1) : pLinha; }
} // namespace

TArquivoIni TArquivoIni::Ler(const QString& pCaminho) {
    TArquivoIni ini;
    QFile arquivo(pCaminho);
    // A missing file leaves the state Ausente with no lines, so Definir and Salvar can build it
    // from nothing.
    if (!QFileInfo::exists(pCaminho))
        return ini;
    ini.fEstado = TEstado::Ilegivel;
    if (QFileInfo(pCaminho).isDir() || !arquivo.open(QIODevice::ReadOnly)) {
        ini.fErro = arquivo.errorString();
        return ini;
    }
    QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) {
        ini.fErro = arquivo.errorString();
        return ini;
    }
    ini.fBom = bytes.startsWith(kBom);
    if (ini.fBom)
        bytes.remove(0, kBom.size());
    // Windows-1252 unless the bytes are UTF-8 holding something beyond ASCII: every byte
    // string reads as Windows-1252 and goes back out as the same bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString comoUtf8 = utf8.decode(bytes);
    // The decoded length differs from the byte count only when a multi-byte sequence was found.
    // "Café" in UTF-8 is five bytes and four characters, so it reads as UTF-8; pure ASCII has
    // equal sizes and takes the Windows-1252 branch, which gives the same text.
    ini.fUtf8 = ini.fBom || (!utf8.hasError() && comoUtf8.size() != bytes.size());
    ini.fLinhas = (ini.fUtf8 ? comoUtf8 : TWin1252::Decodificar(bytes)).split(u'\n');
    ini.fEstado = TEstado::Lido;
    ini.Entender();
    return ini;
}

TArquivoIni::TLinha TArquivoIni::Analisar(const QString& pLinha) {
    const QString t = SemCr(pLinha).trimmed();
    TLinha l;
    if (t.startsWith(u'[')) {
        const qsizetype fim = t.indexOf(u']');
        l.tipo = TLinha::Secao;
        // With no ']' the name runs to the end of the line; Entender reports such a line.
        l.nome = t.mid(1, fim < 0 ? -1 : fim - 1).trimmed();
        return l;
    }
    // The '=' is looked for in the untrimmed line so that inicioValor indexes the stored line; a
    // comment line holding '=' is still not a key.
    const qsizetype igual = pLinha.indexOf(u'=');
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || igual < 0)
        return l;
    l.tipo = TLinha::Chave;
    l.nome = pLinha.left(igual).trimmed();
    l.inicioValor = igual + 1;
    return l;
}

// Lines that are neither blank, a comment, a section nor a key, and keys before any
// section, are what the Windows calls silently skip: they are told, never dropped.
void TArquivoIni::Entender() {
    bool emSecao = false;
    for (qsizetype i = 0; i < fLinhas.size(); ++i) {
        const QString t = SemCr(fLinhas[i]).trimmed();
        const TLinha l = Analisar(fLinhas[i]);
        const bool comentario = t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#');
        const bool malFechada = l.tipo == TLinha::Secao && !t.contains(u']');
        if (l.tipo == TLinha::Secao)
            emSecao = true;
        if (malFechada || (l.tipo == TLinha::Outra && !comentario) || (l.tipo == TLinha::Chave && !emSecao))
            fNaoEntendidas << QStringLiteral("linha %1: %2").arg(i + 1).arg(t);
    }
}

qsizetype TArquivoIni::Secao(const QString& pSecao) const {
    for (qsizetype i = 0; i < fLinhas.size(); ++i) {
        const TLinha l = Analisar(fLinhas[i]);
        if (l.tipo == TLinha::Secao && Igual(l.nome, pSecao))
            return i;
    }
    return -1;
}

qsizetype TArquivoIni::FimSecao(qsizetype pSecao) const {
    qsizetype i = pSecao + 1;
    while (i < fLinhas.size() && Analisar(fLinhas[i]).tipo != TLinha::Secao)
        ++i;
    return i;
}

qsizetype TArquivoIni::Chave(qsizetype pSecao, const QString& pChave) const {
    for (qsizetype i = pSecao + 1; i < FimSecao(pSecao); ++i) {
        const TLinha l = Analisar(fLinhas[i]);
        if (l.tipo == TLinha::Chave && Igual(l.nome, pChave))
            return i;
    }
    return -1;
}

std::optional<QString> TArquivoIni::Valor(const QString& pSecao, const QString& pChave) const {
    const qsizetype secao = Secao(pSecao);
    const qsizetype chave = secao < 0 ? -1 : Chave(secao, pChave);
    if (chave < 0)
        return std::nullopt;
    QString valor = SemCr(fLinhas[chave]).mid(Analisar(fLinhas[chave]).inicioValor).trimmed();
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

bool TArquivoIni::Cabe(const QString& pTexto) const {
    return fUtf8 || TWin1252::PrimeiroForaDoConjunto(pTexto) < 0;
}

// New lines end as the file's first line does; CR LF in a file that has none yet.
QString TArquivoIni::FimDeLinha() const {
    // An empty string means LF alone, since Salvar puts the LF in when it joins the lines; a file
    // of a single line has shown no line end yet, so CR LF is used.
    return fLinhas.size() > 1 && !fLinhas.first().endsWith(u'\r') ? QString() : QStringLiteral("\r");
}

// A file whose last line has no line end gets one before a line goes after it.
void TArquivoIni::Inserir(qsizetype pPosicao, const QString& pLinha) {
    // A file that ends in a line end splits into a final empty string, and new lines go before it
    // so the file still ends with one. For example, ["[A]\r", "x=1\r", ""] gets "y=2\r" at index
    // 2.
    if (pPosicao >= fLinhas.size()) {
        if (!fLinhas.isEmpty() && !fLinhas.last().isEmpty())
            fLinhas.last() += FimDeLinha();
        if (fLinhas.isEmpty() || !fLinhas.last().isEmpty())
            fLinhas.append(QString());
        pPosicao = fLinhas.size() - 1;
    }
    fLinhas.insert(pPosicao, pLinha + FimDeLinha());
}

bool TArquivoIni::Definir(const QString& pSecao, const QString& pChave, const QString& pValor) {
    if (!Cabe(pSecao + pChave + pValor))
        return false;
    const qsizetype secao = Secao(pSecao);
    const qsizetype chave = secao < 0 ? -1 : Chave(secao, pChave);
    if (chave >= 0) {
        // The key as the hotel wrote it, and the blanks after its '=', stay.
        QString& linha = fLinhas[chave];
        const bool cr = linha.endsWith(u'\r');
        qsizetype inicio = Analisar(linha).inicioValor;
        // Skipping the blanks turns "Impressora = EPSON\r" into "Impressora = " plus the new value
        // plus its CR.
        while (inicio < linha.size() && (linha[inicio] == u' ' || linha[inicio] == u'\t'))
            ++inicio;
        linha = linha.left(inicio) + pValor + (cr ? QStringLiteral("\r") : QString());
        return true;
    }
    const QString novaChave = pChave + u'=' + pValor;
    if (secao >= 0) {
        // After the section's last key, before the blank lines and comments that close it.
        qsizetype depois = secao + 1;
        for (qsizetype i = secao + 1; i < FimSecao(secao); ++i)
            if (Analisar(fLinhas[i]).tipo == TLinha::Chave)
                depois = i + 1;
        Inserir(depois, novaChave);
        return true;
    }
    // A section that does not exist is added at the end of the file, with its key right after it.
    Inserir(fLinhas.size(), u'[' + pSecao + u']');
    Inserir(fLinhas.size(), novaChave);
    return true;
}

bool TArquivoIni::Apagar(const QString& pSecao, const QString& pChave) {
    bool apagou = false;
    for (qsizetype secao = Secao(pSecao); secao >= 0;) {
        // Every copy of the key is removed, in every section of that name, because a duplicate
        // left behind would be the one read next.
        for (qsizetype chave; (chave = Chave(secao, pChave)) >= 0; apagou = true)
            fLinhas.removeAt(chave);
        qsizetype proxima = -1;
        for (qsizetype i = FimSecao(secao); i < fLinhas.size() && proxima < 0; i = FimSecao(i))
            if (Igual(Analisar(fLinhas[i]).nome, pSecao))
                proxima = i;
        secao = proxima;
    }
    return apagou;
}

bool TArquivoIni::Salvar(const QString& pCaminho) const {
    const QString texto = fLinhas.join(u'\n');
    QByteArray bytes = fUtf8 ? texto.toUtf8() : TWin1252::Codificar(texto);
    if (fBom)
        bytes.prepend(kBom);
    const bool existia = QFileInfo::exists(pCaminho);
    // The permissions are read before writing and set back after it, because the file put in place
    // by the commit would otherwise take default permissions.
    const QFile::Permissions permissoes = QFile::permissions(pCaminho);
    QSaveFile arquivo(pCaminho);
    // A settings file in a folder the desk can't write to is still written in place.
    arquivo.setDirectWriteFallback(true);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        return false;
    if (existia)
        QFile::setPermissions(pCaminho, permissoes);
    return true;
}
