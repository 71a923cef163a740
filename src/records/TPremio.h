#pragma once

#include "records/TEntidade.h"
#include "records/TImagem.h"

#include <QDateTime>
#include <QString>

// A prize: a description and a picture. Its code is the entity's `codigo`.
class TPremio : public TEntidade {
public:
    explicit TPremio(TQuery* pQry = nullptr);
    TPremio(int pPreCodigo, TQuery* pQry);
    TPremio(int pPreCodigo, const QString& pPreDescricao, int pPreUsuaRG, TQuery* pQry);
    TPremio(int pPreCodigo, const QString& pPreDescricao, const TImagem& pImagem, int pPreUsuaRG,
            TQuery* pQry);

    QString Tabela() const override { return QStringLiteral("premio"); }
    QString Condicao() const override;
    void SetaClasseDB(const TQuery& pDS) override;
    void Limpar() override;
    void Editar() override { Editar(false); }
    // With pLimparImagem the stored picture is removed and nothing is bound.
    void Editar(bool pLimparImagem);
    void Incluir() override;
    // Raises ECaractereInvalido, naming the field as the prize window does, when the
    // description holds a character the hotel database can't store.
    static void ValidarDescricao(const QString& pDescricao);

    QString descricao() const { return pre_descricao; }
    void SetDescricao(const QString& v) { pre_descricao = v; }
    const TImagem& Imagem() const { return pre_imagem; }
    // The record keeps its own copy; the caller's picture stays the caller's.
    void SetImagem(const TImagem& pImagem);
    bool imagemAlterada() const { return imgAlterada; }
    // Why the stored picture was left out on loading (its bytes are no picture); empty when
    // it was read. The prize still loads, so that it can be listed, edited and given a new
    // picture.
    QString AvisoImagem() const { return fAvisoImagem; }
    int usuario_RG() const { return pre_usuarg; }
    void SetUsuario_RG(int v) { pre_usuarg = v; }
    QDateTime data_RG() const { return pre_datarg; }
    void SetData_RG(const QDateTime& v) { pre_datarg = v; }

private:
    QString pre_descricao;
    TImagem pre_imagem;
    bool imgAlterada = false;
    int pre_usuarg = 0;
    QDateTime pre_datarg;
    QString fAvisoImagem;
};
