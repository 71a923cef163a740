#pragma once

#include <memory>

class TTransacao;

// Gives a transaction borrowed from the data module back in every case; an active one is
// rolled back as it goes, so an error path can simply return.
struct TDevolveTransacao {
    void operator()(TTransacao* pTrans) const;
};

using TTransacaoPropria = std::unique_ptr<TTransacao, TDevolveTransacao>;
