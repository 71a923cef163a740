#pragma once

#include "app/TCacheImagens.h"
#include "app/TEscalaTela.h"

#include <QDialog>
#include <QHash>
#include <QRect>
#include <QTimer>
#include <memory>

namespace Ui {
class TFDisplayGanhadores;
}
class QLabel;
class TCarregaGanhadores;
struct TGanhadorExibido;

// The winners display for the screen in the hotel's lobby: the promotion's name, the winner
// of the day with his photo and the prize, a grid of the latest winners sized to the
// screen, and the promotion's instructions and slogan, over a painted white-to-yellow
// background. It reloads itself from the database whenever its size changes and whenever
// the main window refreshes it, and only Esc closes it: people walking by must not.
//
// A reload reads only the draws the screen can show, in one statement, and pictures are
// decoded once, off the screen's thread, and kept while they are shown; so neither a long
// history nor a large picture freezes the screen. The layout is that of a 1366 x 768
// screen, grown with a larger one.
class TFDisplayGanhadores : public QDialog {
    Q_OBJECT
public:
    explicit TFDisplayGanhadores(QWidget* pPai = nullptr);
    ~TFDisplayGanhadores() override;

    // Shows the display full screen and modally, until Esc.
    static void Abrir(QWidget* pPai = nullptr);
    // The display while it exists, so the main window's refresh can reach it; null otherwise.
    static TFDisplayGanhadores* Instancia();

    // Reloads everything from the database. Database errors reach the caller. A reload asked
    // for while one runs is done once that one ends.
    void Atualizar();
    // Nothing is waiting: no reload asked for and no picture being decoded.
    bool Ocioso() const;
    // Pictures decoded since the display opened (prizes and photos).
    int ImagensDecodificadas() const { return fPremios.Decodificacoes() + fFotos.Decodificacoes(); }

protected:
    void resizeEvent(QResizeEvent* pEvento) override;
    void paintEvent(QPaintEvent* pEvento) override;
    void keyPressEvent(QKeyEvent* pEvento) override;
    void closeEvent(QCloseEvent* pEvento) override;

private:
    void GuardarDesenho();
    void Escalar(QWidget* pWidget);
    void Alinhar();
    void AlinharCabecalho();
    void AlinharGanhadorDia();
    void RecarregarPedido();
    void Recarregar();
    void MostrarGanhadorDia(const TGanhadorExibido& pGanhador);
    void MontarGrade(TCarregaGanhadores& pCarga, int pPrimeiro);
    void MostrarMensagens();

    std::unique_ptr<Ui::TFDisplayGanhadores> ui;
    TCacheImagens fPremios;
    TCacheImagens fFotos;
    // Resizes come in bursts (showing, maximising): one reload answers all of them.
    QTimer fRecarga;
    bool fRecarregando = false;
    bool fRecargaPedida = false;
    // A failing database is reported once, not at every resize, until a reload succeeds.
    bool fErroAvisado = false;
    TEscalaTela fEscala;
    // The designed place of every control that grows with the screen.
    QHash<const QWidget*, QRect> fDesenho;
    // The prize's picture keeps its distance from the right edge of the winner-of-the-day panel.
    int fDistanciaImgPremio = 0;
};
