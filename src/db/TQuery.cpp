/*
 * Runs one SQL text on a Firebird transaction. The text's :name parameters become "?" markers, and
 * the statement is prepared once and reused while the text stays the same. Each Open or ExecSQL
 * builds a new input message from the values in fParams. Open fetches rows lazily into one flat
 * buffer of fTamanhoLinha bytes per row, and First, Next, Prior, Last and MoveBy move fAtual over
 * the rows already there, fetching more only past the last. A query with a transaction registers
 * with it when made and unregisters when destroyed.
 */
#include "db/TQuery.h"

#include "db/EBancoDados.h"
#include "db/TChamadaBD.h"
#include "db/TCodificacaoBD.h"
#include "db/TConexao.h"
#include "db/TFirebird.h"
#include "db/TStatusBD.h"
#include "db/TTransacao.h"

#include <QDate>
#include <atomic>
#include <cstring>
#include <memory>
#include <ibase.h>

using namespace Firebird;

namespace {
constexpr unsigned kCharSetOctets = 1;

// Replaces each ":name" outside quotes and comments with "?" and lists the names in order.
QString TrocarParametros(const QString& pTexto, QStringList& pNomes) {
    QString saida;
    saida.reserve(pTexto.size());
    const qsizetype n = pTexto.size();
    // Example: "where a = :Cod and b = ':x'" becomes "where a = ? and b = ':x'" with pNomes
    // ["cod"]; the quoted ":x" is not a parameter.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pTexto[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = pTexto.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the text as it is.
            const qsizetype ate = fim < 0 ? n : fim + 1;
            saida += pTexto.mid(i, ate - i);
            i = ate - 1;
        } else if (c == u'-' && i + 1 < n && pTexto[i + 1] == u'-') {
            const qsizetype fim = pTexto.indexOf(u'\n', i);
            const qsizetype ate = fim < 0 ? n : fim;
            saida += pTexto.mid(i, ate - i);
            i = ate - 1;
        } else if (c == u'/' && i + 1 < n && pTexto[i + 1] == u'*') {
            const qsizetype fim = pTexto.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            saida += pTexto.mid(i, ate - i);
            i = ate - 1;
        } else if (c == u':' && i + 1 < n && (pTexto[i + 1].isLetter() || pTexto[i + 1] == u'_')) {
            // A name must start with a letter or underscore, so "::" and ":1" are copied
            // unchanged; after that it may go on with letters, digits, "_" and "$".
            qsizetype j = i + 1;
            while (j < n && (pTexto[j].isLetterOrNumber() || pTexto[j] == u'_' || pTexto[j] == u'$'))
                ++j;
            // Lowercased so :Cod and :COD bind the same value; a name used twice gets two entries,
            // both filled from that one value.
            pNomes << pTexto.mid(i + 1, j - i - 1).toLower();
            saida += u'?';
            i = j - 1;
        } else {
            saida += c;
        }
    }
    return saida;
}

struct TLiberaMetadados {
    void operator()(IMessageMetadata* pMeta) const { pMeta->release(); }
};
using TMetadados = std::unique_ptr<IMessageMetadata, TLiberaMetadados>;

// Counts statements sent by all queries together: one per cursor opened and one per other
// statement executed. ComandosEnviados reads it.
std::atomic<quint64> gComandosEnviados{0};

template <typename T> void Por(unsigned char* pBuf, unsigned pOffset, T pValor) {
    std::memcpy(pBuf + pOffset, &pValor, sizeof pValor);
}
} // namespace

TQuery::TQuery(TConexao* pConexao, TTransacao* pTransacao)
    : fConexao(pConexao), fTransacao(pTransacao) {
    // Without a transaction the connection's default one is used; the query is then registered
    // with it, and the destructor unregisters it.
    if (!fTransacao && fConexao)
        fTransacao = fConexao->DefaultTransaction();
    if (fTransacao)
        fTransacao->Registrar(this);
}

TQuery::~TQuery() {
    Close();
    LiberarComando();
    if (fTransacao)
        fTransacao->Desregistrar(this);
}

void TQuery::TransacaoDestruida() {
    // Close runs while fTransacao is still set so it can report to the transaction; after this,
    // any Open or ExecSQL throws in Preparar.
    Close();
    fTransacao = nullptr;
}

void TQuery::Desanexar() {
    // The transaction is kept; with fComando gone, the next Open or ExecSQL prepares the text
    // again.
    Close();
    LiberarComando();
}

void TQuery::LiberarComando() {
    if (fSaida) {
        fSaida->release();
        fSaida = nullptr;
    }
    TStatusBD::Encerrar(fComando, &IStatement::free<TStatusBD>);
    fTextoPreparado.clear();
}

void TQuery::ExigirAtiva() const {
    if (!fAtiva)
        throw EBancoDados(QStringLiteral("Dataset not in active state"));
}

void TQuery::Preparar() {
    if (!fTransacao)
        throw EBancoDados(QStringLiteral("Query has no transaction"));
    QStringList nomes;
    const QString texto = TrocarParametros(fSQL.join(u'\n'), nomes);
    // Reused only while a statement exists and its rewritten text is unchanged; a changed text,
    // even one that differs only in spacing, is prepared again.
    const bool preparado = fComando && texto == fTextoPreparado;
    // Encoded before the transaction starts: a text the database can't take is refused
    // before anything happens. The length goes along, so a NUL inside a text is sent too.
    const QByteArray sql = preparado ? QByteArray() : TCodificacaoBD::DaConexao(*fConexao).CodificarComando(texto);
    ITransaction* tra = fTransacao->Handle();
    if (preparado)
        return;
    LiberarComando();
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    fComando = fConexao->Handle()->prepare(&st, tra, unsigned(sql.size()), sql.constData(), SQL_DIALECT_V6,
                                           IStatement::PREPARE_PREFETCH_METADATA);
    fTextoPreparado = texto;
    fNomesParams = nomes;
    LerColunas();
}

void TQuery::LerColunas() {
    TStatusBD st;
    fSaida = fComando->getOutputMetadata(&st);
    fColunas.clear();
    fIndice.clear();
    const unsigned n = fSaida->getCount(&st);
    const TCodificacaoBD codificacao = TCodificacaoBD::DaConexao(*fConexao);
    for (unsigned i = 0; i < n; ++i) {
        TColuna c;
        c.nome = codificacao.DecodificarNome(fSaida->getAlias(&st, i)).trimmed();
        // The low bit of a Firebird type only says the column may be null; it is masked off so the
        // type compares equal to the SQL_ constants.
        c.tipo = fSaida->getType(&st, i) & ~1u;
        c.escala = fSaida->getScale(&st, i);
        c.tamanho = fSaida->getLength(&st, i);
        c.subTipo = unsigned(fSaida->getSubType(&st, i));
        c.charSet = fSaida->getCharSet(&st, i);
        c.offset = fSaida->getOffset(&st, i);
        c.nullOffset = fSaida->getNullOffset(&st, i);
        // Names are found ignoring case; a quoted alias keeps its own case for display.
        const QString chave = c.nome.toUpper();
        // With duplicate names the first column wins: in "select a.cod, b.cod", FieldByName("cod")
        // finds column 0.
        if (!fIndice.contains(chave))
            fIndice.insert(chave, int(i));
        fColunas << c;
    }
    fTamanhoLinha = fSaida->getMessageLength(&st);
}

ISC_QUAD TQuery::GravarBlob(const QByteArray& pBytes) {
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    ISC_QUAD id{};
    IBlob* blob = fConexao->Handle()->createBlob(&st, fTransacao->Handle(), &id, 0, nullptr);
    constexpr qsizetype kPedaco = 32 * 1024;
    // Written in 32 KiB segments: 70000 bytes go as 32768, 32768 and 4464. An empty array writes
    // no segment but still makes a blob whose id is returned.
    for (qsizetype i = 0; i < pBytes.size(); i += kPedaco) {
        const qsizetype n = qMin(kPedaco, pBytes.size() - i);
        blob->putSegment(&st, unsigned(n), pBytes.constData() + i);
    }
    blob->close(&st);
    return id;
}

// Builds the input message from the bound values. Each value keeps its own type (text as
// UTF-8 text, numbers as 64-bit integers or doubles) and the engine converts it to the
// column's; byte arrays for blob parameters become blobs.
QByteArray TQuery::MontarEntrada(IMessageMetadata** pMeta) {
    *pMeta = nullptr;
    if (fNomesParams.isEmpty())
        return {};
    TStatusBD st;
    IMessageMetadata* original = fComando->getInputMetadata(&st);
    // The builder starts from the statement's own parameter types; only the slots given a value of
    // their own are changed.
    IMetadataBuilder* b = original->getBuilder(&st);
    QList<QByteArray> textos;
    for (int i = 0; i < fNomesParams.size(); ++i) {
        // A name never bound gives an empty QVariant, which is null and goes as NULL.
        const QVariant v = fParams.value(fNomesParams[i]);
        const unsigned tipoOriginal = original->getType(&st, unsigned(i)) & ~1u;
        QByteArray bytes;
        // Null values and blob parameters keep the statement's slot type; a blob's id is written
        // in the second loop.
        if (v.isNull() || tipoOriginal == SQL_BLOB) {
        } else if (v.typeId() == QMetaType::Double) {
            b->setType(&st, i, SQL_DOUBLE);
            b->setLength(&st, i, sizeof(double));
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::UInt) {
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, sizeof(qint64));
            b->setScale(&st, i, 0);
        } else if (v.typeId() == QMetaType::QDate) {
            b->setType(&st, i, SQL_TYPE_DATE);
            b->setLength(&st, i, sizeof(ISC_DATE));
        } else {
            const bool octetos = v.typeId() == QMetaType::QByteArray;
            const TCodificacaoBD codificacao = TCodificacaoBD::DaConexao(*fConexao);
            bytes = octetos ? v.toByteArray() : codificacao.Codificar(v.toString(), fNomesParams[i]);
            b->setType(&st, i, SQL_VARYING);
            // An empty text still declares one byte, while the length prefix written below says 0.
            b->setLength(&st, i, unsigned(qMax<qsizetype>(1, bytes.size())));
            b->setCharSet(&st, i, octetos ? kCharSetOctets : codificacao.Id());
        }
        textos << bytes;
    }
    IMessageMetadata* meta = b->getMetadata(&st);
    b->release();
    original->release();
    QByteArray buffer(int(meta->getMessageLength(&st)), '\0');
    auto* buf = reinterpret_cast<unsigned char*>(buffer.data());
    for (int i = 0; i < fNomesParams.size(); ++i) {
        const QVariant v = fParams.value(fNomesParams[i]);
        const unsigned off = meta->getOffset(&st, i);
        // -1 marks NULL and 0 a value present; the indicator is written for every parameter.
        Por<short>(buf, meta->getNullOffset(&st, i), v.isNull() ? -1 : 0);
        if (v.isNull())
            continue;
        switch (meta->getType(&st, i) & ~1u) {
        case SQL_BLOB: {
            const QByteArray dados = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            Por(buf, off, GravarBlob(dados));
            break;
        }
        case SQL_DOUBLE: Por(buf, off, v.toDouble()); break;
        case SQL_INT64: Por<qint64>(buf, off, v.toLongLong()); break;
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            Por(buf, off, TFirebird::Util()->encodeDate(d.year(), d.month(), d.day()));
            break;
        }
        default:
            // VARYING layout: a 2-byte length, then the bytes, so "abc" gives a length of 3
            // followed by a, b, c.
            Por<unsigned short>(buf, off, static_cast<unsigned short>(textos[i].size()));
            std::memcpy(buf + off + 2, textos[i].constData(), size_t(textos[i].size()));
        }
    }
    *pMeta = meta;
    return buffer;
}

bool TQuery::ESelect() const {
    TStatusBD st;
    const unsigned tipo = fComando->getType(&st);
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

void TQuery::Open() {
    Close();
    Preparar();
    IMessageMetadata* bruto = nullptr;
    QByteArray entrada = MontarEntrada(&bruto);
    const TMetadados meta(bruto);
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    ++gComandosEnviados;
    // No input message is sent when there are no parameters; rows come back in the layout fSaida
    // described at prepare time.
    fCursor = fComando->openCursor(&st, fTransacao->Handle(), meta.get(), meta ? entrada.data() : nullptr, fSaida, 0);
    fAtiva = true;
    fAtual = 0;
    // The first row is fetched at once, so an empty result opens with fEof true and fNumLinhas 0.
    fEof = !BuscarProxima();
}

void TQuery::ExecSQL() {
    Close();
    Preparar();
    // A SELECT is opened and closed at once: it runs, but its rows are dropped.
    if (ESelect()) {
        Open();
        Close();
        return;
    }
    IMessageMetadata* bruto = nullptr;
    QByteArray entrada = MontarEntrada(&bruto);
    const TMetadados meta(bruto);
    std::vector<unsigned char> saida(fTamanhoLinha);
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    ++gComandosEnviados;
    fComando->execute(&st, fTransacao->Handle(), meta.get(), meta ? entrada.data() : nullptr,
                      fColunas.isEmpty() ? nullptr : fSaida, saida.data());
    fTransacao->MarcarEscrita();
    // A statement with its values written in as literals is not run again with other
    // values; keeping thousands of them prepared (one per coupon of a run) would only
    // hold memory on the server.
    if (fNomesParams.isEmpty())
        LiberarComando();
}

quint64 TQuery::ComandosEnviados() { return gComandosEnviados.load(); }

void TQuery::Close() {
    TStatusBD::Encerrar(fCursor, &IResultSet::close<TStatusBD>);
    fLinhas.clear();
    fNumLinhas = 0;
    fAtual = 0;
    fAtiva = false;
    fEof = true;
    if (fTransacao)
        fTransacao->QueryFechada();
}

bool TQuery::BuscarProxima() {
    if (!fCursor)
        return false;
    const size_t inicio = fLinhas.size();
    // The buffer grows by one row and the fetch writes straight into it; with 3 rows read and none
    // left, the failed fourth fetch shrinks it back to 3 × fTamanhoLinha.
    fLinhas.resize(inicio + fTamanhoLinha);
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    if (fCursor->fetchNext(&st, fLinhas.data() + inicio) != IStatus::RESULT_OK) {
        fLinhas.resize(inicio);
        // The exhausted cursor is closed and nulled, so later calls return false at once.
        fCursor->close(&st);
        fCursor = nullptr;
        return false;
    }
    ++fNumLinhas;
    return true;
}

void TQuery::First() {
    ExigirAtiva();
    fAtual = 0;
    fEof = fNumLinhas == 0;
}

void TQuery::Next() {
    ExigirAtiva();
    // Moves within the cached rows first and fetches only past the last one; at the end fAtual
    // stays on the last row and only fEof changes.
    if (fAtual + 1 < fNumLinhas || BuscarProxima())
        ++fAtual;
    else
        fEof = true;
}

void TQuery::Prior() {
    ExigirAtiva();
    if (fAtual > 0)
        --fAtual;
    // fEof is cleared whenever there is a row, even when the query is already on the first.
    fEof = fNumLinhas == 0;
}

void TQuery::Last() {
    FetchAll();
    fAtual = qMax(0, fNumLinhas - 1);
}

int TQuery::MoveBy(int pDistancia) {
    ExigirAtiva();
    int movidas = 0;
    // Forward moves stop at the end: from row 0 of 5, MoveBy(10) reaches row 4 and returns 4.
    for (; movidas < pDistancia && !fEof; ++movidas) {
        Next();
        if (fEof)
            break;
    }
    // Backward moves stop at the first row: from row 3, MoveBy(-5) returns -3.
    for (; movidas > pDistancia && fAtual > 0; --movidas)
        Prior();
    return movidas;
}

void TQuery::FetchAll() {
    ExigirAtiva();
    while (BuscarProxima()) {
    }
}

const unsigned char* TQuery::LinhaAtual() const {
    if (!fAtiva || fNumLinhas == 0)
        return nullptr;
    // With fTamanhoLinha 40 and fAtual 2, the row starts at byte 80.
    return fLinhas.data() + size_t(fAtual) * fTamanhoLinha;
}

TCampo TQuery::Fields(int pIndice) const {
    if (pIndice < 0 || pIndice >= fColunas.size())
        throw EBancoDados(QStringLiteral("Field index out of range: %1").arg(pIndice));
    return TCampo(this, pIndice);
}

TCampo TQuery::FieldByName(const QString& pNome) const {
    const auto it = fIndice.constFind(pNome.trimmed().toUpper());
    if (it == fIndice.cend())
        throw EBancoDados(QStringLiteral("Field '%1' not found").arg(pNome));
    return TCampo(this, it.value());
}

QByteArray TQuery::LerBlob(const ISC_QUAD& pId) const {
    TChamadaBD chamada(fConexao);
    TStatusBD st;
    ISC_QUAD id = pId;
    IBlob* blob = fConexao->Handle()->openBlob(&st, fTransacao->Handle(), &id, 0, nullptr);
    QByteArray bytes;
    char pedaco[32 * 1024];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof pedaco, pedaco, &lidos);
        // Bytes are appended before the result is checked, so a last partial read is kept;
        // RESULT_SEGMENT means the segment was longer than the buffer, and reading goes on.
        bytes.append(pedaco, lidos);
        if (r == IStatus::RESULT_NO_DATA || (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT))
            break;
    }
    blob->close(&st);
    return bytes;
}
