#include "forms/TEditData.h"

#include "output/TMsgs.h"
#include "util/TRelogio.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLocale>

namespace {

struct TDescricao {
    const char* formato;   // how the date is written
    const char* mascara;   // Qt input mask: '0' is a digit that may be left blank
    QList<int> campos;     // digits of day, month and year
    const char* semData;   // the text that means "no date"
    const char* invertidaSemData;
    bool guardaFinal;      // an overlong sub-field keeps its last digits (a year's last two)
};

const TDescricao& Descricao(TFormato pFormato) {
    static const TDescricao curta{"dd/MM/yy", "00/00/00;_", {2, 2, 2}, "00/00/00", "000000", true};
    static const TDescricao longa{"dd/MM/yyyy", "00/00/0000;_", {2, 2, 4}, "00/00/0000", "00000000", true};
    static const TDescricao diaMes{"dd/MM", "00/00;_", {2, 2}, "00/00", "0000", false};
    switch (pFormato) {
    case TFormato::tfLonga: return longa;
    case TFormato::tfDiaMes: return diaMes;
    default: return curta;
    }
}

const QChar kVazio = QLatin1Char('_');

} // namespace

TEditData::TEditData(QWidget* pPai) : QLineEdit(pPai) {
    SetFormato(TFormato::tfCurta);
    resize(75, sizeHint().height());
    SetData(TRelogio::Hoje());
}

QSize TEditData::sizeHint() const { return {75, QLineEdit::sizeHint().height()}; }

int TEditData::AnoCompleto(int pAnoDoisDigitos) {
    const int atual = TRelogio::Hoje().year() % 100;
    return pAnoDoisDigitos > atual + 10 ? 1900 + pAnoDoisDigitos : 2000 + pAnoDoisDigitos;
}

void TEditData::SetFormato(TFormato pFormato) {
    tfFormato = pFormato;
    fFormato = QString::fromLatin1(Descricao(pFormato).formato);
    setInputMask(QString::fromLatin1(Descricao(pFormato).mascara));
    // The old text does not fit the new mask: show the date again in the new form.
    SetData(fData);
}

QString TEditData::TextoSemData() const { return QString::fromLatin1(Descricao(tfFormato).semData); }

QString TEditData::Texto() const { return displayText().replace(kVazio, QLatin1Char(' ')); }

void TEditData::SetData(const QDate& pData) {
    fData = pData;
    SetDataInvertida(pData.isValid() ? pData.toString(QStringLiteral("yyyyMMdd"))
                                     : QString::fromLatin1(Descricao(tfFormato).invertidaSemData));
}

void TEditData::SetDataInvertida(const QString& pDataInvertida) {
    fDataInvertida = pDataInvertida;
    const QString& v = pDataInvertida;
    if (v.size() >= 8)
        Mostrar(v.mid(6, 2) + '/' + v.mid(4, 2) + '/' + v.left(4));
    else if (v.size() >= 5)
        Mostrar(v.mid(4, 2) + '/' + v.mid(2, 2) + '/' + v.left(2));
    else
        Mostrar(v.mid(2, 2) + '/' + v.left(2));
    fData = Texto() == TextoSemData() ? QDate() : LerTexto();
    AtualizarSemana();
}

void TEditData::Mostrar(const QString& pTexto) {
    const TDescricao& d = Descricao(tfFormato);
    const QStringList partes = pTexto.split(QLatin1Char('/'));
    QStringList campos;
    for (qsizetype i = 0; i < d.campos.size(); ++i) {
        const int largura = d.campos[i];
        QString parte = i < partes.size() ? partes[i] : QString();
        if (parte.size() > largura)
            parte = d.guardaFinal ? parte.right(largura) : parte.left(largura);
        campos << (d.guardaFinal ? parte.rightJustified(largura) : parte.leftJustified(largura));
    }
    setText(campos.join(QLatin1Char('/')));
}

QDate TEditData::LerTexto() const {
    const QString texto = Texto();
    const int dia = texto.mid(0, 2).toInt();
    const int mes = texto.mid(3, 2).toInt();
    if (tfFormato == TFormato::tfDiaMes)
        return QDate(TRelogio::Hoje().year(), mes, dia);
    const QString ano = texto.mid(6).trimmed();
    bool ok = false;
    int numero = ano.toInt(&ok);
    if (!ok)
        return {};
    if (ano.size() <= 2) {
        // A date that came with its four-digit year keeps its century.
        numero = fDataInvertida.size() >= 8 ? fDataInvertida.left(4).toInt() : AnoCompleto(numero);
    }
    return QDate(numero, mes, dia); // null when the text is no date
}

void TEditData::SetLabelSemana(QLabel* pLabel) {
    fLabel = pLabel;
    AtualizarSemana();
}

void TEditData::AtualizarSemana() {
    if (!fLabel)
        return;
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    fLabel->setText(fData.isValid() ? portugues.toString(fData, QStringLiteral("dddd")) : QString());
}

bool TEditData::VerDataOk() {
    const QString texto = Texto().remove(QLatin1Char(' ')).left(10);
    if (texto.size() < fFormato.size())
        return Recusar(QStringLiteral("Data inválida."));

    QString digitos = texto;
    for (QChar& c : digitos) {
        if (!c.isDigit() || c.unicode() > 127)
            c = QLatin1Char('0');
    }
    const int dia = digitos.mid(0, 2).toInt();
    const int mes = digitos.mid(3, 2).toInt();
    int ano = TRelogio::Hoje().year();
    if (tfFormato != TFormato::tfDiaMes)
        ano = texto.size() > 8 ? digitos.mid(6, 4).toInt() : AnoCompleto(digitos.mid(6, 2).toInt());

    static const int kDiasDoMes[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (dia < 1 || dia > 31)
        return Recusar(QStringLiteral("Dia inválido."));
    if (mes < 1 || mes > 12)
        return Recusar(QStringLiteral("Mês inválido."));
    // The calendar's own leap rule: 1900 and 2100 have no 29 February.
    if (dia > kDiasDoMes[mes - 1] || (mes == 2 && dia == 29 && !QDate::isLeapYear(ano)))
        return Recusar(QStringLiteral("Dia inválido."));
    if (ano == 0) // the calendar has no year 0
        return Recusar(QStringLiteral("Data inválida."));

    SetData(QDate(ano, mes, dia));
    return true;
}

bool TEditData::Recusar(const QString& pMensagem) {
    TMsgs::Erro(pMensagem);
    // The box took the activation away; not every desktop hands it back to our window.
    if (isVisible())
        activateWindow();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TEditData::focusInEvent(QFocusEvent* pEvento) {
    QLineEdit::focusInEvent(pEvento);
    deselect();
    setCursorPosition(0);
}

void TEditData::focusOutEvent(QFocusEvent* pEvento) {
    // Switching to another program or opening a menu is no leaving of the field.
    const Qt::FocusReason motivo = pEvento->reason();
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
        if (Texto() == TextoSemData())
            SetData(QDate());
        else
            VerDataOk();
        AtualizarSemana();
    }
    // When the check took the focus back, the field was never left.
    if (!hasFocus())
        QLineEdit::focusOutEvent(pEvento);
}
