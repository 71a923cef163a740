/*
 * Loads and writes prizes in the table named by Tabela, keyed by pre_codigo. SetaClasseDB reads a
 * row and its picture. A picture that cannot be decoded is dropped and its message kept in
 * fAvisoImagem, instead of failing the load. Editar checks the description against the
 * connection's encoding, takes a number from GEN_PREMIO when the prize has none, and upserts the
 * row. The picture bytes go in as a parameter, or null is written when pLimparImagem asks for it.
 * Incluir runs TEntidade::Incluir and then Editar.
 */
#include "records/TPremio.h"

#include "db/TCodificacaoBD.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "records/EImagemInvalida.h"
#include "records/TManipulaImagem.h"
#include "util/TRelogio.h"

TPremio::TPremio(TQuery* pQry) : TEntidade(pQry) {
    Limpar();
}

TPremio::TPremio(int pPreCodigo, TQuery* pQry) : TPremio(pQry) {
    // SetCodigo starts from code 0 after Limpar, so the prize is marked changed only when
    // pPreCodigo is not 0.
    SetCodigo(pPreCodigo);
}

TPremio::TPremio(int pPreCodigo, const QString& pPreDescricao, int pPreUsuaRG, TQuery* pQry) : TPremio(pQry) {
    SetCodigo(pPreCodigo);
    pre_descricao = pPreDescricao;
    pre_usuarg = pPreUsuaRG;
}

TPremio::TPremio(int pPreCodigo, const QString& pPreDescricao, const TImagem& pImagem, int pPreUsuaRG,
                 TQuery* pQry)
    : TPremio(pPreCodigo, pPreDescricao, pPreUsuaRG, pQry) {
    SetImagem(pImagem);
}

QString TPremio::Condicao() const {
    return QStringLiteral("WHERE pre_codigo = %1").arg(codigo());
}

void TPremio::SetImagem(const TImagem& pImagem) {
    // Marked even when the same picture is set again.
    imgAlterada = true;
    pre_imagem = pImagem;
}

void TPremio::Limpar() {
    TEntidade::Limpar();
    // IniciarCodigo returns the code to 0 without marking the prize changed.
    IniciarCodigo(0);
    pre_descricao.clear();
    pre_imagem.Limpar();
    pre_usuarg = 0;
    pre_datarg = TRelogio::Agora();
    imgAlterada = false;
    fAvisoImagem.clear();
}

void TPremio::SetaClasseDB(const TQuery& pDS) {
    TEntidade::SetaClasseDB(pDS);
    IniciarCodigo(pDS.FieldByName(QStringLiteral("pre_codigo")).AsInteger());
    pre_descricao = pDS.FieldByName(QStringLiteral("pre_descricao")).AsString();
    pre_datarg = pDS.FieldByName(QStringLiteral("pre_datarg")).AsDateTime();
    pre_usuarg = pDS.FieldByName(QStringLiteral("pre_usuarg")).AsInteger();
    // Cleared before each load, so the warning describes only the last row read.
    fAvisoImagem.clear();
    try {
        // LoadImageFromDB clears pre_imagem first, so after a bad picture the prize has no
        // picture.
        TManipulaImagem::LoadImageFromDB(pDS.FieldByName(QStringLiteral("pre_imagem")), pre_imagem);
    } catch (const EImagemInvalida&) {
        fAvisoImagem = QStringLiteral("A imagem gravada do prêmio %1 não pôde ser lida e foi deixada de lado; "
                                      "escolha uma nova imagem para o prêmio.")
                           .arg(codigo());
        qWarning("%s", qUtf8Printable(fAvisoImagem));
    }
}

void TPremio::Editar(bool pLimparImagem) {
    // The description is checked before any number is taken from GEN_PREMIO.
    ValidarDescricao(pre_descricao);
    if (codigo() == 0)
        SetCodigo(Dm().GetCod(QStringLiteral("SELECT GEN_ID(GEN_PREMIO, 1) FROM rdb$database")).toInt());
    TQuery* q = Qry();
    q->Close();
    q->SQL() = QStringList{QStringLiteral("UPDATE OR INSERT INTO ") + Tabela() + QStringLiteral(" ("),
                           QStringLiteral("pre_codigo"),
                           QStringLiteral(", pre_descricao"),
                           QStringLiteral(", pre_imagem"),
                           QStringLiteral(", pre_datarg"),
                           QStringLiteral(", pre_usuarg"),
                           QStringLiteral(") VALUES ("),
                           TSQL::ToStr(qint64(codigo()), false),
                           QStringLiteral(", ") + TSQL::ToStr(pre_descricao, false, 0, false),
                           pLimparImagem ? QStringLiteral(", null") : QStringLiteral(", :preImagem"),
                           QStringLiteral(", ") + TSQL::AsDate(QVariant(pre_datarg), "NULL"),
                           QStringLiteral(", ") + TSQL::ToStr(qint64(pre_usuarg), false),
                           QStringLiteral(")"),
                           QStringLiteral(" MATCHING (pre_codigo)")};
    // The parameter exists only when the picture is kept. An empty picture binds empty bytes.
    if (!pLimparImagem)
        q->ParamByName(QStringLiteral("preImagem")) = TManipulaImagem::PrepararImagemSalvar(pre_imagem);
    q->ExecSQL();
}

void TPremio::ValidarDescricao(const QString& pDescricao) {
    TCodificacaoBD::DaConexao(*Dm().BD()).Codificar(pDescricao, QStringLiteral("Descrição"));
}

void TPremio::Incluir() {
    TEntidade::Incluir();
    // Runs after TEntidade's inclusion step and writes with the picture kept.
    Editar();
}
