/*
 * Each call reads the whole file anew through TArquivoIni::Ler and acts on its state (Lido,
 * Ausente or Ilegivel). Missing keys read as the default, and writes go through Definir then
 * Salvar, so nothing is saved when the value can't be set. ReadInt and ReadBool read through
 * ReadStr. With pWrite, they pass the normalized value to GravarDeVolta, which rewrites the key
 * only in a file that was read and only when the stored text differs.
 */
#include "db/TIni.h"

#include "db/TArquivoIni.h"

#include <QDir>

QString TIni::ReadStr(const QString& pIni, const QString& pSection, const QString& pIdent,
                      const QString& pDefault, bool pWrite) {
    TArquivoIni arquivo = TArquivoIni::Ler(pIni);
    const std::optional<QString> valor = arquivo.Valor(pSection, pIdent);
    const QString lido = valor.value_or(pDefault);
    // Writing back a key that is there would only change how it is written (its quotes).
    if (pWrite && !valor && arquivo.Estado() == TArquivoIni::TEstado::Lido && arquivo.Definir(pSection, pIdent, lido))
        arquivo.Salvar(pIni);
    return lido;
}

// The number as it is written back; a key that already says so is left as it is.
bool TIni::GravarDeVolta(const QString& pIni, const QString& pSection, const QString& pIdent, const QString& pValor) {
    const TArquivoIni arquivo = TArquivoIni::Ler(pIni);
    // A missing key compares unequal here too, so it is created; a stored "7" that reads back as 7
    // is left alone.
    if (arquivo.Estado() != TArquivoIni::TEstado::Lido || arquivo.Valor(pSection, pIdent) == pValor)
        return false;
    return Write(pIni, pSection, pIdent, pValor);
}

int TIni::ReadInt(const QString& pIni, const QString& pSection, const QString& pIdent, int pDefault,
                  bool pWrite) {
    bool ok = false;
    // ReadStr is called without pWrite, so the raw text is never written back, only the normalized
    // number below: "abc" with default 5 reads 5 and, with pWrite, the key becomes "5".
    const int n = ReadStr(pIni, pSection, pIdent, QString::number(pDefault)).trimmed().toInt(&ok);
    const int valor = ok ? n : pDefault;
    if (pWrite)
        GravarDeVolta(pIni, pSection, pIdent, QString::number(valor));
    return valor;
}

bool TIni::ReadBool(const QString& pIni, const QString& pSection, const QString& pIdent, bool pDefault,
                    bool pWrite) {
    // A stored 2 reads true and, with pWrite, is rewritten as "1".
    const bool valor = ReadInt(pIni, pSection, pIdent, pDefault ? 1 : 0) != 0;
    if (pWrite)
        GravarDeVolta(pIni, pSection, pIdent, valor ? QStringLiteral("1") : QStringLiteral("0"));
    return valor;
}

bool TIni::Write(const QString& pIni, const QString& pSection, const QString& pIdent, const QString& pValor) {
    TArquivoIni arquivo = TArquivoIni::Ler(pIni);
    // A missing file is let through, so a write creates it; an unreadable one is left as it is.
    if (arquivo.Estado() == TArquivoIni::TEstado::Ilegivel)
        return false;
    return arquivo.Definir(pSection, pIdent, pValor) && arquivo.Salvar(pIni);
}

bool TIni::Write(const QString& pIni, const QString& pSection, const QString& pIdent, int pValor) {
    return Write(pIni, pSection, pIdent, QString::number(pValor));
}

bool TIni::Write(const QString& pIni, const QString& pSection, const QString& pIdent, bool pValor) {
    return Write(pIni, pSection, pIdent, pValor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIni::ValueExists(const QString& pIni, const QString& pSection, const QString& pIdent) {
    return TArquivoIni::Ler(pIni).Valor(pSection, pIdent).has_value();
}

bool TIni::DeleteKey(const QString& pIni, const QString& pSection, const QString& pIdent) {
    TArquivoIni arquivo = TArquivoIni::Ler(pIni);
    // With no file there is nothing to delete and the call succeeds; an unreadable file gives
    // false.
    if (arquivo.Estado() != TArquivoIni::TEstado::Lido)
        return arquivo.Estado() == TArquivoIni::TEstado::Ausente;
    // When Apagar reports false nothing is saved and the call still succeeds.
    return !arquivo.Apagar(pSection, pIdent) || arquivo.Salvar(pIni);
}

QString TIni::Problema(const QString& pIni) {
    const TArquivoIni arquivo = TArquivoIni::Ler(pIni);
    const QString nome = QDir::toNativeSeparators(pIni);
    if (arquivo.Estado() == TArquivoIni::TEstado::Ilegivel)
        return QStringLiteral("O arquivo de configuração %1 existe, mas não pôde ser lido (%2).").arg(nome, arquivo.Erro());
    if (arquivo.Estado() == TArquivoIni::TEstado::Lido && !arquivo.LinhasNaoEntendidas().isEmpty())
        return QStringLiteral("O arquivo de configuração %1 tem linhas que não foram entendidas e não valem:\n%2")
            .arg(nome, arquivo.LinhasNaoEntendidas().join(u'\n'));
    return {};
}
