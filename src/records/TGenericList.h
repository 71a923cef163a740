#pragma once

#include <memory>
#include <vector>

// A list of records that frees them on Delete, Clear and destruction, unless it was made
// to keep them (pManterObjetos): then the records belong to someone else and the list only
// lets go of them.
template <typename T> class TGenericList {
public:
    TGenericList() = default;
    explicit TGenericList(bool pManterObjetos) : _manterObjetos(pManterObjetos) {}
    ~TGenericList() { Clear(); }
    TGenericList(const TGenericList&) = delete;
    TGenericList& operator=(const TGenericList&) = delete;

    bool ManterObjetos() const { return _manterObjetos; }

    void Add(std::unique_ptr<T> pItem) { fItens.push_back(std::move(pItem)); }
    // An owning list adopts the record; a keeping list only refers to it.
    void Add(T* pItem) { fItens.emplace_back(pItem); }

    int Count() const { return int(fItens.size()); }
    bool IsEmpty() const { return fItens.empty(); }
    T* operator[](int pIndex) const { return fItens.at(size_t(pIndex)).get(); }
    T* First() const { return fItens.front().get(); }
    T* Last() const { return fItens.back().get(); }

    void Delete(int pIndex) {
        auto it = fItens.begin() + pIndex;
        Soltar(*it);
        fItens.erase(it);
    }

    void Clear() {
        for (auto& item : fItens)
            Soltar(item);
        fItens.clear();
    }

    class Iterador {
    public:
        using It = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iterador(It pIt) : fIt(pIt) {}
        T* operator*() const { return fIt->get(); }
        Iterador& operator++() {
            ++fIt;
            return *this;
        }
        bool operator!=(const Iterador& o) const { return fIt != o.fIt; }

    private:
        It fIt;
    };
    Iterador begin() const { return Iterador(fItens.cbegin()); }
    Iterador end() const { return Iterador(fItens.cend()); }

private:
    void Soltar(std::unique_ptr<T>& pItem) {
        if (_manterObjetos)
            (void)pItem.release();
    }

    bool _manterObjetos = false;
    std::vector<std::unique_ptr<T>> fItens;
};
