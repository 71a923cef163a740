#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A Windows settings file kept as the hotel wrote it. It is read as lines and written back
// the same way: only the line of the key written changes (or one line is added), so
// comments, blank lines, the order of keys, line ends, a NUL byte anywhere and the file's
// encoding (Windows-1252 or UTF-8) stay as they were.
//
// Reading follows the Windows profile calls: sections and keys ignore letter case and the
// blanks around them, the first of two equal sections or keys wins, a value between a pair
// of double or single quotes reads without them, and everything after '=' is the value
// (a ';' inside it included).
class TArquivoIni {
public:
    enum class TEstado { Ausente, Ilegivel, Lido };

    static TArquivoIni Ler(const QString& pCaminho);

    TEstado Estado() const { return fEstado; }
    // Why the file could not be read, or which lines were not understood.
    QString Erro() const { return fErro; }
    QStringList LinhasNaoEntendidas() const { return fNaoEntendidas; }

    std::optional<QString> Valor(const QString& pSecao, const QString& pChave) const;
    // False, and nothing changes, when the file's encoding can't hold the value.
    bool Definir(const QString& pSecao, const QString& pChave, const QString& pValor);
    // Removes every line of that key in that section; false when there was none.
    bool Apagar(const QString& pSecao, const QString& pChave);
    // Writes the lines back to pCaminho as a whole (a crash never leaves half a file).
    bool Salvar(const QString& pCaminho) const;

private:
    struct TLinha {
        enum Tipo { Outra, Secao, Chave } tipo = Outra;
        QString nome; // section or key, trimmed
        qsizetype inicioValor = 0;
    };
    static TLinha Analisar(const QString& pLinha);
    void Entender();
    // Index of the first line of the first section named so, or -1.
    qsizetype Secao(const QString& pSecao) const;
    qsizetype FimSecao(qsizetype pSecao) const;
    qsizetype Chave(qsizetype pSecao, const QString& pChave) const;
    bool Cabe(const QString& pTexto) const;
    QString FimDeLinha() const;
    void Inserir(qsizetype pPosicao, const QString& pLinha);

    TEstado fEstado = TEstado::Ausente;
    QString fErro;
    QStringList fNaoEntendidas;
    QStringList fLinhas; // split at LF; a CR before it stays with its line
    bool fUtf8 = false;
    bool fBom = false;
};
