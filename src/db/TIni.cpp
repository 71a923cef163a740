#include "db/TIni.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <SimpleIni.h>

namespace {
// Files written on the hotel's Windows desks are in Windows-1252; files written here are
// UTF-8. Whatever was read is handed to the parser as UTF-8.
std::string Carregar(const QString& pIni) {
    QFile f(pIni);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = QStringDecoder("windows-1252").decode(bytes);
    return texto.toStdString();
}

void Abrir(const QString& pIni, CSimpleIniA& pArquivo) {
    pArquivo.SetSpaces(false);
    pArquivo.SetMultiKey(false);
    const std::string dados = Carregar(pIni);
    pArquivo.LoadData(dados);
}

bool Gravar(const QString& pIni, const CSimpleIniA& pArquivo) {
    std::string dados;
    if (pArquivo.Save(dados) < 0)
        return false;
    QByteArray bytes = QByteArray::fromStdString(dados);
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    QSaveFile f(pIni);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

std::string Std(const QString& s) { return s.toStdString(); }
} // namespace

QString TIni::ReadStr(const QString& pIni, const QString& pSection, const QString& pIdent,
                      const QString& pDefault, bool pWrite) {
    CSimpleIniA arquivo;
    Abrir(pIni, arquivo);
    const char* valor = arquivo.GetValue(Std(pSection).c_str(), Std(pIdent).c_str(), nullptr);
    const QString lido = valor ? QString::fromUtf8(valor) : pDefault;
    if (pWrite) {
        arquivo.SetValue(Std(pSection).c_str(), Std(pIdent).c_str(), Std(lido).c_str());
        Gravar(pIni, arquivo);
    }
    return lido;
}

int TIni::ReadInt(const QString& pIni, const QString& pSection, const QString& pIdent, int pDefault,
                  bool pWrite) {
    bool ok = false;
    const int n = ReadStr(pIni, pSection, pIdent, QString::number(pDefault)).trimmed().toInt(&ok);
    const int valor = ok ? n : pDefault;
    if (pWrite)
        Write(pIni, pSection, pIdent, valor);
    return valor;
}

bool TIni::ReadBool(const QString& pIni, const QString& pSection, const QString& pIdent, bool pDefault,
                    bool pWrite) {
    const bool valor = ReadInt(pIni, pSection, pIdent, pDefault ? 1 : 0) != 0;
    if (pWrite)
        Write(pIni, pSection, pIdent, valor);
    return valor;
}

bool TIni::Write(const QString& pIni, const QString& pSection, const QString& pIdent, const QString& pValor) {
    CSimpleIniA arquivo;
    Abrir(pIni, arquivo);
    arquivo.SetValue(Std(pSection).c_str(), Std(pIdent).c_str(), Std(pValor).c_str());
    return Gravar(pIni, arquivo);
}

bool TIni::Write(const QString& pIni, const QString& pSection, const QString& pIdent, int pValor) {
    return Write(pIni, pSection, pIdent, QString::number(pValor));
}

bool TIni::Write(const QString& pIni, const QString& pSection, const QString& pIdent, bool pValor) {
    return Write(pIni, pSection, pIdent, pValor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIni::ValueExists(const QString& pIni, const QString& pSection, const QString& pIdent) {
    CSimpleIniA arquivo;
    Abrir(pIni, arquivo);
    return arquivo.GetValue(Std(pSection).c_str(), Std(pIdent).c_str(), nullptr) != nullptr;
}

bool TIni::DeleteKey(const QString& pIni, const QString& pSection, const QString& pIdent) {
    CSimpleIniA arquivo;
    Abrir(pIni, arquivo);
    if (!arquivo.Delete(Std(pSection).c_str(), Std(pIdent).c_str()))
        return true;
    return Gravar(pIni, arquivo);
}
