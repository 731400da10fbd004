#include "entities/orders.h"

#include "base/code_page.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "services/pool_services.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace valdore {

namespace {

struct Cles {
  Symbole* croissant = StrToSym("croissant");
  Symbole* decroissant = StrToSym("decroissant");
  Symbole* date = StrToSym("date");
  Symbole* serie = StrToSym("serie");
  Symbole* licence = StrToSym("licence");
  Symbole* licence_fie = StrToSym("licence_fie");
  Symbole* cid = StrToSym("cid");
  Symbole* region = StrToSym("region");
  Symbole* arme = StrToSym("arme");
  Symbole* sexe = StrToSym("sexe");
  Symbole* type_compe = StrToSym("type_compe");
  Symbole* normal = StrToSym("normal");
  Symbole* no_col = StrToSym("no_col");
  Symbole* nomchamp = StrToSym("nomchamp");
};
const Cles& cles() {
  static Cles c;
  return c;
}

// Byte order of two texts (bytes as unsigned values).
bool avant_octets(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The value of the entity at a field: a field symbol, or a path of keys followed from the
// entity. A step on something that is not an object gives nil. A path through the computed
// league codes goes through the core path accessor, which knows how they are computed.
// The cell of a non-empty list, or nullptr. The comparators run inside sorts of thousands
// of entities: they read cells and properties directly rather than through the checked
// accessors.
inline Liste* cellule(Alo* l) {
  return l && l->genre() == Genre::liste ? static_cast<Liste*>(l) : nullptr;
}

// The object a value stands for (an objet, or a symbol whose value is one), or nullptr.
inline Objet* objet_rapide(Alo* v) {
  if (!v) return nullptr;
  const Genre g = v->genre();
  if (g == Genre::objet) return static_cast<Objet*>(v);
  if (g == Genre::symbole) {
    Alo* val = static_cast<Symbole*>(v)->valeur;
    if (val && val->genre() == Genre::objet) return static_cast<Objet*>(val);
  }
  return nullptr;
}

inline Alo* propriete(Objet* o, const Alo* cle) {
  for (Propriete* p = o->premiere; p; p = p->suivant)
    if (p->cle == cle) return p->valeur;
  return nullptr;
}

Alo* valeur_a(Alo* entite, Alo* champ) {
  const Cles& k = cles();
  Objet* o = objet_rapide(entite);
  if (!o) return nullptr;
  Liste* c = cellule(champ);
  if (!c) {
    if (champ == k.cid || champ == k.region) return Gget_prop_l(entite, champ);
    return propriete(o, champ);
  }
  Alo* courant = nullptr;
  for (; c; c = cellule(c->suivant)) {
    Alo* cle = c->element;
    if (cle == k.cid || cle == k.region) return Gget_prop_l(entite, champ);
    if (!o) return nullptr;
    courant = propriete(o, cle);
    o = objet_rapide(courant);
  }
  return courant;
}

// Whether a text is made only of digits (and is not empty).
bool chiffres_seuls(const std::string& t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Numeric order of two digit strings of any length.
bool avant_numerique(const std::string& a, const std::string& b) {
  size_t i = a.find_first_not_of('0'), j = b.find_first_not_of('0');
  std::string_view x = i == std::string::npos ? std::string_view() : std::string_view(a).substr(i);
  std::string_view y = j == std::string::npos ? std::string_view() : std::string_view(b).substr(j);
  if (x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

}  // namespace

bool comparer_selon_ordre(Alo* ordre, Alo* a, Alo* b) {
  const Cles& k = cles();
  for (;;) {
    if (!a) return false;
    if (!b) return true;
    Liste* c = cellule(ordre);
    if (!c) {
      if (est_entier(a) && est_entier(b))
        return static_cast<Entier*>(a)->valeur < static_cast<Entier*>(b)->valeur;
      return true;
    }
    Alo* champ = c->element;
    Liste* c_sens = cellule(c->suivant);
    Alo* sens = c_sens ? c_sens->element : nullptr;
    Alo* va = valeur_a(a, champ);
    Alo* vb = valeur_a(b, champ);
    if (egal_souple_alo(va, vb)) {
      ordre = c_sens ? c_sens->suivant : nullptr;
      continue;
    }
    const bool decroissant = sens == k.decroissant;
    Alo* g = consp(champ) ? car(champ) : champ;
    bool r;
    if (g == k.date) {
      // An entity without a date goes last whatever the direction; the dates themselves
      // follow the direction (latest first in a decreasing order).
      if (!va) return false;
      if (!vb) return true;
      r = inf(va, vb);
    } else if (g == k.serie) {
      r = !va ? false : !vb ? true : inf(va, vb);
    } else if (g == k.licence || g == k.licence_fie) {
      if (!va)
        r = false;
      else if (!vb)
        r = true;
      else
        r = avant_octets(minuscules(AloToTexte(va)), minuscules(AloToTexte(vb)));
    } else {
      r = inf(va, vb);
    }
    return decroissant ? !r : r;
  }
}

bool comparer_car_selon_ordre(Alo* ordre, Alo* a, Alo* b) {
  return comparer_selon_ordre(ordre, car(a), car(b));
}

bool comparer_pistes(Alo* ordre, Alo* a, Alo* b) {
  if (!consp(ordre)) return true;
  Alo* champ = car(ordre);
  Alo* va = valeur_a(a, champ);
  Alo* vb = valeur_a(b, champ);
  if (egal_souple_alo(va, vb)) return comparer_selon_ordre(cddr(ordre), a, b);
  bool r = comparer_textes_numeriques(va, vb);
  return cadr(ordre) == cles().decroissant ? !r : r;
}

bool comparer_textes_numeriques(Alo* a, Alo* b) {
  std::string ta = trim_espaces(AloToTexte(a));
  std::string tb = trim_espaces(AloToTexte(b));
  if (tb.empty()) return true;
  if (ta.empty()) return false;
  const bool na = chiffres_seuls(ta), nb = chiffres_seuls(tb);
  if (na && nb) return avant_numerique(ta, tb);
  if (na) return true;
  if (nb) return false;
  return avant_octets(minuscules(ta), minuscules(tb));
}

bool comparer_position_puis_date(Alo* champ, Alo* valeurs, Alo* a, Alo* b) {
  const int pa = position(get_prop(a, champ), valeurs);
  const int pb = position(get_prop(b, champ), valeurs);
  if (pa < 0) return false;
  if (pb < 0) return true;
  if (pa != pb) return pa < pb;
  return !inf(get_prop(a, cles().date), get_prop(b, cles().date));
}

bool comparer_arme_puis_date(Alo* valeurs, Alo* a, Alo* b) {
  return comparer_position_puis_date(cles().arme, valeurs, a, b);
}
bool comparer_sexe_puis_date(Alo* valeurs, Alo* a, Alo* b) {
  return comparer_position_puis_date(cles().sexe, valeurs, a, b);
}
bool comparer_type_puis_date(Alo* valeurs, Alo* a, Alo* b) {
  return comparer_position_puis_date(cles().type_compe, valeurs, a, b);
}

bool comparer_triplets(Alo* mode, Alo* l1, Alo* l2) {
  Alo* p1 = car(l1);
  Alo* p2 = car(l2);
  if (!egal_souple_alo(p1, p2)) {
    if (mode == cles().normal) return inf(p1, p2);
    return services_poules().avant_selon_statut(p1, p2);
  }
  Alo* s1 = cadr(l1);
  Alo* s2 = cadr(l2);
  if (!egal_souple_alo(s1, s2)) return inf(s1, s2);
  std::string n1 = get_prop_texte(caddr(l1), sym_nom());
  std::string n2 = get_prop_texte(caddr(l2), sym_nom());
  return !avant_octets(n2, n1);
}

Alo* ordre_de_classe(Alo* classe, Alo* nom_ordre) {
  std::optional<DescriptionClasse> d = classe_installee(classe);
  return d ? d->ordre(nom_ordre) : nullptr;
}

namespace {

// comparer_selon_ordre over the entities' values read once: the value of each field of the
// order for every entity, in the order's field order.
class OrdrePrecalcule {
 public:
  OrdrePrecalcule(Alo* ordre, const std::vector<Alo*>& entites) : entites_(entites) {
    const Cles& k = cles();
    for (Liste* c = cellule(ordre); c;) {
      Champ ch;
      ch.champ = c->element;
      Liste* c_sens = cellule(c->suivant);
      ch.decroissant = c_sens && c_sens->element == k.decroissant;
      Alo* g = consp(ch.champ) ? car(ch.champ) : ch.champ;
      ch.genre = g == k.date                              ? 1
                 : g == k.serie                           ? 2
                 : (g == k.licence || g == k.licence_fie) ? 3
                                                          : 0;
      champs_.push_back(ch);
      c = c_sens ? cellule(c_sens->suivant) : nullptr;
    }
    cles_.assign(entites.size() * champs_.size(), Cle{nullptr, &pas_encore_plie()});
    for (size_t e = 0; e < entites.size(); ++e)
      for (size_t f = 0; f < champs_.size(); ++f)
        cles_[e * champs_.size() + f].valeur =
            entites[e] ? valeur_a(entites[e], champs_[f].champ) : nullptr;
  }

  bool operator()(uint32_t ia, uint32_t ib) const {
    Alo* a = entites_[ia];
    Alo* b = entites_[ib];
    if (!a) return false;
    if (!b) return true;
    const size_t n = champs_.size();
    for (size_t f = 0; f < n; ++f) {
      const size_t pa = ia * n + f, pb = ib * n + f;
      Alo* va = cles_[pa].valeur;
      Alo* vb = cles_[pb].valeur;
      if (va == vb) continue;
      const TextePlie* ta = plie_a(pa);
      const TextePlie* tb = ta ? plie_a(pb) : nullptr;
      const bool textes = ta && tb;
      // egal_souple_plie and inferieur_plie, their test of the beginnings made here first:
      // most comparisons end there.
      if (textes ? ta->tete_casse == tb->tete_casse && egal_souple_plie(*ta, *tb)
                 : egal_souple_alo(va, vb))
        continue;
      auto inferieur = [&] {
        if (!textes) return inf(va, vb);
        if (ta->simple && tb->simple) {
          if (latin_ && ta->tete_accents != tb->tete_accents)
            return ta->tete_accents < tb->tete_accents;
          if (!latin_ && ta->tete_casse != tb->tete_casse) return ta->tete_casse < tb->tete_casse;
        }
        return inferieur_plie(*ta, *tb, latin_);
      };
      const Champ& ch = champs_[f];
      bool r;
      switch (ch.genre) {
        case 1:  // dates: an entity without one goes last whatever the direction
          if (!va) return false;
          if (!vb) return true;
          r = inferieur();
          break;
        case 2:
          r = !va ? false : !vb ? true : inferieur();
          break;
        case 3:
          if (!va)
            r = false;
          else if (!vb)
            r = true;
          else
            r = avant_octets(minuscules(AloToTexte(va)), minuscules(AloToTexte(vb)));
          break;
        default:
          r = inferieur();
      }
      return ch.decroissant ? !r : r;
    }
    if (est_entier(a) && est_entier(b))
      return static_cast<Entier*>(a)->valeur < static_cast<Entier*>(b)->valeur;
    return true;
  }

 private:
  struct Champ {
    Alo* champ = nullptr;
    bool decroissant = false;
    int genre = 0;  // 0 plain, 1 date, 2 serie, 3 licence
  };
  const std::vector<Alo*>& entites_;
  std::vector<Champ> champs_;
  // Each value (entity by entity, field by field) beside its folded forms (nullptr for a
  // value that is not a text), looked up at the value's first comparison and then read from
  // its place rather than searched again: a comparison reads one place for both.
  struct Cle {
    Alo* valeur;
    const TextePlie* plie;
  };
  mutable std::vector<Cle> cles_;
  static const TextePlie& pas_encore_plie() {
    static const TextePlie rien;
    return rien;
  }
  const TextePlie* const pas_encore_ = &pas_encore_plie();
  const TextePlie* plie_a(size_t p) const {
    Cle& c = cles_[p];
    if (c.plie == pas_encore_) c.plie = plie(c.valeur);
    return c.plie;
  }
  // The folded forms of a text value, made once and kept for the sort (affiliations' names
  // recur: one text for every member); nullptr for other values.
  const TextePlie* plie(Alo* v) const {
    if (!v || v->genre() != Genre::chaine) return nullptr;
    auto it = plies_.find(v);
    if (it == plies_.end())
      it = plies_.emplace(v, plier_texte(static_cast<Chaine*>(v)->texte)).first;
    return &it->second;
  }

  mutable std::unordered_map<Alo*, TextePlie> plies_;
  const bool latin_ = alphabet_latin();
};

}  // namespace

Alo* trier_selon_ordre(Alo* ordre, Alo* entites) {
  Liste* tete = verif_liste("trier_selon_ordre", entites);
  if (!tete) return nullptr;
  std::vector<Alo*> elements;
  for (Liste* c = tete; c; c = c->suivant) elements.push_back(c->element);
  const OrdrePrecalcule comparer(ordre, elements);
  return trier_par_positions(tete, comparer);
}

Alo* ordre_des_colonnes(Alo* classe, Alo* champs) {
  const Cles& k = cles();
  int compteur = 1000;
  Alo* descriptions = nullptr;
  for (Alo* l = champs; consp(l); l = cdr(l)) {
    Alo* champ = car(l);
    if (!est_symbole(champ)) continue;
    Alo* description = get_prop(classe, champ);
    if (!est_objet(description)) continue;
    put_prop(description, champ, k.nomchamp);
    if (!get_prop(description, k.no_col)) put_prop(description, IntToEnt(++compteur), k.no_col);
    descriptions = cons(description, descriptions);
  }
  Alo* ordre = liste2(k.no_col, k.decroissant);
  descriptions = trier(comparer_selon_ordre, ordre, descriptions);
  liberer(ordre);
  // Decreasing no_col read back from the end: increasing no_col.
  Alo* noms = nullptr;
  for (Alo* l = descriptions; consp(l); l = cdr(l)) noms = cons(get_prop(car(l), k.nomchamp), noms);
  liberer_cellules(descriptions);
  return noms;
}

}  // namespace valdore
