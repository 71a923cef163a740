/*
 * Builds the text lines of one printed coupon and turns a list of lines into the bytes sent to the
 * receipt printer. Montar runs the sections in printing order, each appending to fLinhas through
 * Campo, Quebrar, Centro and Hifens. The hotel row is read on the first call and each city's row
 * on its first use, both on the borrowed query, so one object can serve a whole run of coupons.
 * Each call clears the lines and reloads the hide-empty-fields switch before building.
 */
#include "commands/TLayoutCupom.h"

#include "db/TQuery.h"
#include "output/TAnsi.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"
#include "util/IDocumento.h"
#include "util/TDocumento.h"
#include "util/TString.h"

namespace {

// Blanks and control characters, as the hotel's data may carry them at either end.
QString Aparar(const QString& s) {
    // Trims from both ends every character at or below the blank, so tabs, line breaks and other
    // control codes go too, and a text of only such characters becomes empty; for example "\t Joao
    // \r" becomes "Joao".
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && s.at(ini).unicode() <= u' ')
        ++ini;
    while (fim > ini && s.at(fim - 1).unicode() <= u' ')
        --fim;
    return s.mid(ini, fim - ini);
}

QString MaiusculasAscii(QString pTexto) {
    // Only a to z are raised; accented letters are left as they are for TString::Acentos in
    // Quebrar.
    for (QChar& c : pTexto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return pTexto;
}

} // namespace

TLayoutCupom::TLayoutCupom(TQuery* pQry) : fQry(pQry) {}

QStringList TLayoutCupom::Montar(const TCupomSorteio& pCupom) {
    const TConfigSorteio& cfg = TConfigSorteio::GetInstance();
    fOcultarVazios = cfg.ocultarCamposVazios();
    fLinhas.clear();
    // One layout prints a whole run: the hotel and each city are read once for it.
    if (!fHotelLido)
        LerHotel();
    // The city must be read before the header and the guest data, which print fCidade and use
    // fPais to pick the document format.
    LerCidade(pCupom.CidadeCod());
    Cabecalho(pCupom);
    DadosHospede(pCupom);
    Hifens();
    if (cfg.exibirDadosContaCupom())
        DadosConta(pCupom);
    Quebrar(cfg.textoCupom());
    Hifens();
    Quebrar(MaiusculasAscii(cfg.slogan()));
    return fLinhas;
}

// The hotel table holds one row; should it hold more, the last one read wins.
void TLayoutCupom::LerHotel() {
    // The query is shared with LerCidade, so it is closed before its SQL is replaced and closed
    // again once the rows are read.
    fQry->Close();
    fQry->SQL() = QStringList{QStringLiteral("SELECT TRIM(h.hot_nome)"), QStringLiteral("     , TRIM(h.hot_fone1)"),
                              QStringLiteral("     , TRIM(c.cid_descri)||'/'||c.uf_codigo"),
                              QStringLiteral("  FROM hotel h"),
                              QStringLiteral("       LEFT JOIN cidade c ON h.cid_codigo = c.cid_codigo")};
    fQry->Open();
    fHotelNome.clear();
    fHotelFone.clear();
    fHotelCidade.clear();
    for (; !fQry->Eof(); fQry->Next()) {
        fHotelNome = fQry->Fields(0).AsString();
        fHotelFone = fQry->Fields(1).AsString();
        fHotelCidade = fQry->Fields(2).AsString();
    }
    fQry->Close();
    fHotelLido = true;
}

void TLayoutCupom::LerCidade(int pCidCodigo) {
    const auto lida = fCidades.constFind(pCidCodigo);
    if (lida != fCidades.cend()) {
        fCidade = lida->first;
        fPais = lida->second;
        return;
    }
    fQry->Close();
    fQry->SQL() = QStringList{QStringLiteral("SELECT TRIM(c.cid_descri)||'/'||c.uf_codigo"),
                              QStringLiteral("     , TRIM(p.pai_descri)"), QStringLiteral("  FROM cidade c"),
                              QStringLiteral("       LEFT JOIN pais p ON c.pai_codigo = p.pai_codigo"),
                              QStringLiteral("  WHERE c.cid_codigo = ") + QString::number(pCidCodigo)};
    fQry->Open();
    fCidade.clear();
    fPais.clear();
    for (; !fQry->Eof(); fQry->Next()) {
        fCidade = fQry->Fields(0).AsString();
        fPais = fQry->Fields(1).AsString();
    }
    fQry->Close();
    // The result is cached even when no row matched, so an unknown code is queried only once and
    // prints as empty.
    fCidades.insert(pCidCodigo, {fCidade, fPais});
}

void TLayoutCupom::Cabecalho(const TCupomSorteio& pCupom) {
    // The hotel's name keeps its accents and letter case: it is the hotel's own spelling.
    Centro(fHotelNome);
    Centro(fHotelCidade + u' ' + TString::FormataFone(fHotelFone, QString()));
    Hifens();
    Centro(QStringLiteral("PROMOCAO"));
    Centro(TString::Acentos(TConfigSorteio::GetInstance().nomePromocao()));
    Hifens();
    Centro(QStringLiteral("CUPOM N ") + QString::number(pCupom.Codigo()) + QStringLiteral("      DATA ") +
           pCupom.Data().toString(QStringLiteral("dd/MM/yyyy")));
    fLinhas << QString();
}

void TLayoutCupom::DadosHospede(const TCupomSorteio& pCupom) {
    // The document field is formatted by the rules chosen for the country of the guest's city.
    const auto documento = TDocumento::CriarDocumento(true, fPais);
    Campo(QStringLiteral("     NOME:"), pCupom.Nome(), true);
    Campo(QStringLiteral("      CPF:"), documento->Formatar(pCupom.Documento()), true);
    Campo(QStringLiteral("   FONE 1:"), TString::FormataFone(pCupom.Telefone1(), QString()), true);
    Campo(QStringLiteral("   FONE 2:"), TString::FormataFone(pCupom.Telefone2(), QString()), true);
    Campo(QStringLiteral("   E-MAIL:"), pCupom.EMail(), true);
    Campo(QStringLiteral(" ENDERECO:"), pCupom.Endereco(), true);
    // Code 0 means no city: the line is printed blank, or hidden, whatever LerCidade found for
    // code 0.
    Campo(QStringLiteral("CIDADE/UF:"), pCupom.CidadeCod() != 0 ? fCidade : QString(), true);
}

void TLayoutCupom::DadosConta(const TCupomSorteio& pCupom) {
    Centro(QStringLiteral("DADOS DA CONTA"));
    Campo(QStringLiteral("  CONTA:"), QString::number(pCupom.ContaID()), false);
    Campo(QStringLiteral("   APTO:"), pCupom.AptoNumero(), false);
    Campo(QStringLiteral("ENTRADA:"), pCupom.DataCheckIn().toString(QStringLiteral("dd/MM/yyyy hh:mm")), false);
    Campo(QStringLiteral("USUARIO:"), pCupom.NomeUsuarioCheckIn(), false);
    Hifens();
}

// A filled field is printed whole, however long; an empty one leaves a line for the guest
// to write on, unless empty fields are to be hidden.
void TLayoutCupom::Campo(const QString& pRotulo, const QString& pValor, bool pLinhaDepois) {
    // The value is trimmed before the empty test, so a field holding only blanks or control codes
    // counts as empty.
    const QString valor = TString::Acentos(Aparar(pValor));
    if (!valor.isEmpty())
        fLinhas << pRotulo + u' ' + valor;
    else if (!fOcultarVazios)
        fLinhas << pRotulo + u' ' + QString(qMax(0, kConteudo - int(pRotulo.size()) - 1), u'_');
    else
        return;
    if (pLinhaDepois)
        fLinhas << QString();
}

// Word wrap on blanks, lengths counted before the accents go; a word longer than a line
// is printed whole on a line of its own.
void TLayoutCupom::Quebrar(const QString& pTexto) {
    if (pTexto.size() <= kConteudo) {
        Centro(TString::Acentos(pTexto));
        return;
    }
    QString linha;
    for (const QString& palavra : pTexto.split(u' ')) {
        // The +1 is the blank that joins the word. When the total would pass 38, the current line
        // is flushed and the word starts the next one; for example, a 30-character line and a
        // 9-character word give 40, which is over 38.
        if (linha.size() + palavra.size() + 1 > kConteudo) {
            Centro(TString::Acentos(linha));
            linha = palavra;
        } else {
            linha += u' ' + palavra;
        }
    }
    Centro(TString::Acentos(linha));
}

QByteArray TLayoutCupom::Bytes(const QStringList& pLinhas, const QString& pCorte) {
    QByteArray bytes;
    for (const QString& linha : pLinhas)
        bytes += TAnsi::Codificar(linha + QChar(10) + QChar(13));
    return bytes + TAnsi::Codificar(pCorte);
}

void TLayoutCupom::Centro(const QString& pTexto) { fLinhas << TString::Preencher(pTexto, kLargura, true); }

void TLayoutCupom::Hifens() { fLinhas << QString(kLargura, u'-'); }
