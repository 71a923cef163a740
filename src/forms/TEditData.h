#pragma once

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

// How a date field shows its date.
enum class TFormato {
    tfCurta,  // "dd/mm/yy"
    tfLonga,  // "dd/mm/yyyy"
    tfDiaMes, // "dd/mm": the year is always the current one
};

// The date field of every window that asks for a date. It shows the date through an input
// mask, keeps the date and its yyyymmdd form in step with the text, checks what was typed
// when the focus leaves (the focus comes back until the date is valid) and can name the
// week day in a label beside it. "00/00/00" (zeros in every position) means no date.
class TEditData : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditData(QWidget* pPai = nullptr);

    QDate Data() const { return fData; } // null: no date
    void SetData(const QDate& pData);

    TFormato Formato() const { return tfFormato; }
    void SetFormato(TFormato pFormato);

    // yyyymmdd, or zeros when there is no date. Setting it shows the date it holds: eight
    // characters or more give a four-digit year, five or six a two-digit one, fewer only
    // day and month.
    QString DataInvertida() const { return fDataInvertida; }
    void SetDataInvertida(const QString& pDataInvertida);

    QLabel* LabelSemana() const { return fLabel; }
    void SetLabelSemana(QLabel* pLabel);

    // Checks the typed text; a valid date becomes Data. Otherwise an "Erro" box names the
    // problem, the text stays as typed and the field takes the focus back.
    bool VerDataOk();

    // The text as typed, unfilled positions read as blanks.
    QString Texto() const;

    // Two-digit years: up to ten years ahead of the current one belong to this century,
    // the others to the last.
    static int AnoCompleto(int pAnoDoisDigitos);

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* pEvento) override;
    void focusOutEvent(QFocusEvent* pEvento) override;

private:
    void Mostrar(const QString& pTexto);
    QDate LerTexto() const;
    QString TextoSemData() const;
    bool Recusar(const QString& pMensagem);
    void AtualizarSemana();

    QDate fData;
    TFormato tfFormato = TFormato::tfCurta;
    QString fFormato;
    QString fDataInvertida;
    QPointer<QLabel> fLabel;
};
