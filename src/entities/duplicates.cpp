#include "entities/duplicates.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace valdore {

namespace {

Symbole* sym_prenom() {
  static Symbole* const s = StrToSym("prenom");
  return s;
}
Symbole* sym_licence() {
  static Symbole* const s = StrToSym("licence");
  return s;
}
Symbole* sym_licence_fie() {
  static Symbole* const s = StrToSym("licence_fie");
  return s;
}
Symbole* sym_nation1() {
  static Symbole* const s = StrToSym("nation1");
  return s;
}

bool est_separateur(char c) { return c == '-' || c == '_' || c == '.'; }

std::string texte_de(Alo* e, Symbole* champ) { return AloToTexte(get_prop(e, champ)); }

// The phonetic key of the printed text of a field.
std::string cle_phonetique_champ(Alo* e, Symbole* champ) {
  return cle_phonetique(AloToStr(get_prop(e, champ)));
}

// The first affiliation compared by the approximate test: none for a club.
Alo* affiliation_approchee(Alo* e) {
  if (get_prop(e, sym_classe()) == voc().club) return nullptr;
  return premiere_affiliation(e);
}

// "prefix#### DOUBLON ####"-style report line heads need the class in the plural.
std::string prefixe_rapport(TFicheEntites* t) {
  return majuscules(libelle_classe(t->classe_table, "2")) + ", ";
}

}  // namespace

namespace {

// normaliser_nom with the settings it depends on already known (a report normalises tens of
// thousands of names under the same ones).
std::string normaliser_nom_selon(const std::string& texte, bool latin, bool iso_8859_1) {
  std::string t = latin ? trim_espaces(texte) : texte;
  if (iso_8859_1) t = minuscules(t);
  return t;
}

}  // namespace

std::string normaliser_nom(const std::string& texte) {
  return normaliser_nom_selon(texte, alphabet_latin(), est_iso_8859_1());
}

std::string cle_nom_prenom(Alo* entite) {
  const std::string n = normaliser_nom(texte_de(entite, sym_nom()));
  const std::string p = normaliser_nom(texte_de(entite, sym_prenom()));
  return std::to_string(n.size()) + ":" + n + p;
}

namespace {

// The first affiliation of the entity among the affiliation fields of its class.
Alo* premiere_affiliation_parmi(Alo* entite, Alo* affiliations) {
  static Symbole* const equipe = StrToSym("equipe");
  for (Alo* l = affiliations; l; l = cdr(l)) {
    Alo* champ = car(l);
    if (champ == equipe) continue;
    if (Alo* v = get_prop(entite, champ)) return v;
  }
  return nullptr;
}

}  // namespace

Alo* premiere_affiliation(Alo* entite) {
  if (!est_objet(entite)) return nullptr;
  return premiere_affiliation_parmi(entite,
                                    get_prop(get_prop(entite, sym_classe()), voc().affiliations));
}

bool licences_differentes(Alo* a, Alo* b) {
  for (Symbole* champ : {sym_licence(), sym_licence_fie()}) {
    const std::string la = texte_de(a, champ), lb = texte_de(b, champ);
    if (!la.empty() && !lb.empty() && la != lb) return true;
  }
  return false;
}

int dejaNomPrenomMemeAffil(TFicheEntites* t, Alo* e, int premiere, int a_sauter) {
  if (!t || !est_objet(e)) return -1;
  const int debut = std::max(1, premiere);
  const std::string affiliation = AloToTexte(premiere_affiliation(e));
  // The rows of the same normalised name and first name, in grid order: the answer of a
  // scan from the top, without the scan.
  for (int r : t->lignes_nom_prenom(cle_nom_prenom(e))) {
    if (r < debut || r == a_sauter) continue;
    Alo* autre = t->entite(r);
    if (AloToTexte(premiere_affiliation(autre)) == affiliation && !licences_differentes(e, autre))
      return r;
  }
  return -1;
}

namespace {

// The one-way distance, or a value above `borne` as soon as the sum passes it: the sum only
// grows, so a result within the bound is the exact distance.
int distance_bornee(std::string_view a, std::string_view b, int borne) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  auto A = [&](int k) { return a[static_cast<size_t>(k - 1)]; };
  auto B = [&](int k) { return b[static_cast<size_t>(k - 1)]; };
  int i = 1, j = 1, d = 0;
  while (i <= n && j <= m) {
    if (A(i) == B(j)) {
      ++i;
      ++j;
      continue;
    }
    if (j + 1 <= m && A(i) == B(j + 1)) {  // b has an extra character
      d += est_separateur(B(j)) ? 1 : 2;
      i += 1;
      j += 2;
    } else if (i + 1 <= m && i + 1 <= n && A(i + 1) == B(j)) {  // a has an extra character
      d += est_separateur(A(i)) ? 1 : 2;
      i += 1;
      j += 1;
    } else {  // a substitution
      d += 3;
      ++i;
      ++j;
    }
    if (d > borne) return d;
  }
  if (i <= n) d += 2 * (n - i + 1);
  if (j <= m) d += 2 * (m - j + 1);
  return d;
}

// The smaller of the two one-way distances when it is within `borne`, else a value above it.
int distance_symetrique_bornee(std::string_view a, std::string_view b, int borne) {
  const int aller = distance_bornee(a, b, borne);
  if (aller == 0) return 0;
  return std::min(aller, distance_bornee(b, a, std::min(borne, aller)));
}

}  // namespace

int distance_noms(const std::string& a, const std::string& b) {
  return distance_bornee(a, b, std::numeric_limits<int>::max());
}

int distance_symetrique(const std::string& a, const std::string& b) {
  return std::min(distance_noms(a, b), distance_noms(b, a));
}

int proximite_nom_prenom(const std::string& n1, const std::string& p1, const std::string& n2,
                         const std::string& p2, bool strict) {
  const std::string a = trim_espaces(n1), b = trim_espaces(p1), c = trim_espaces(n2),
                    d = trim_espaces(p2);
  const size_t l = a.size() + b.size() + c.size() + d.size();
  const int distance = distance_symetrique(a, c) + distance_symetrique(b, d);
  const int f = strict ? 1 : 2;
  int limite;
  if (l <= 10)
    limite = 2 * f;
  else if (l <= 16)
    limite = 4 * f;
  else if (l <= 24)
    limite = 5 * f;
  else if (l <= 32)
    limite = 6 * f;
  else
    limite = 8 * f;
  return distance <= limite ? distance : 1000;
}

namespace {

// The limit of proximite_nom_prenom (not strict) for names of that total length.
int limite_approchee(size_t longueur) {
  if (longueur <= 10) return 4;
  if (longueur <= 16) return 8;
  if (longueur <= 24) return 10;
  if (longueur <= 32) return 12;
  return 16;
}

size_t ecart(size_t a, size_t b) { return a > b ? a - b : b - a; }

bool approche_permis(TFicheEntites* t) {
  return t && alphabet_latin() && t->classe_table != voc().nation;
}

// The keys of the duplicate report, computed once a row and laid out for the scans that
// follow, which then read memory in order.
//
// The approximate test only ever pairs rows of the same affiliation object: the rows are
// grouped by it, each group in grid order, with their trimmed phonetic keys one after the
// other in one block in that order. A row compared with the rows after it in its group gets
// exactly the answer of a scan of the whole table.
//
// The exact test pairs rows of the same normalised name, first name and first-affiliation
// text: each row is linked to the next row below it whose key has the same hash (the keys
// themselves are then compared, so that two keys of one hash are told apart).
class ClesRapport {
 public:
  ClesRapport(TFicheEntites* t, bool approximatifs) : t_(t) {
    const int lignes = t->nb_lignes();
    const auto n = static_cast<size_t>(std::max(1, lignes));
    approche_ = approximatifs && approche_permis(t);
    debut_cle_.assign(n, 0);
    std::vector<size_t> haches(n, 0);
    // The approximate keys of each row, in grid order first.
    std::vector<uint32_t> groupe(n, 0), debut(n, 0), longueur_nom(n, 0), longueur_prenom(n, 0);
    std::vector<uint32_t> tailles;
    std::unordered_map<Alo*, uint32_t> numeros;
    std::string textes_lignes;
    Alo* const club = voc().club;
    // The class's list of affiliation fields, looked up again only when the class changes.
    Alo* classe_vue = nullptr;
    Alo* affiliations = nullptr;  // of classe_vue
    for (int r = 1; r < lignes; ++r) {
      const auto i = static_cast<size_t>(r);
      Alo* e = t->entite(r);
      Alo* affiliation = nullptr;
      Alo* classe = nullptr;
      if (est_objet(e)) {
        classe = get_prop(e, sym_classe());
        if (classe != classe_vue) {
          classe_vue = classe;
          affiliations = get_prop(classe, voc().affiliations);
        }
        affiliation = premiere_affiliation_parmi(e, affiliations);
      }
      debut_cle_[i] = static_cast<uint32_t>(cles_.size());
      Alo* nom = get_prop(e, sym_nom());
      Alo* prenom = get_prop(e, sym_prenom());
      ajouter_cle_exacte(nom, prenom, affiliation);
      haches[i] = std::hash<std::string_view>{}(std::string_view(cles_).substr(debut_cle_[i]));
      if (!approche_) continue;
      const std::string kn = trim_espaces(cle_phonetique(AloToStr(nom)));
      const std::string kp = trim_espaces(cle_phonetique(AloToStr(prenom)));
      Alo* a = classe == club ? nullptr : affiliation;
      auto [it, nouveau] = numeros.emplace(a, static_cast<uint32_t>(tailles.size()));
      if (nouveau) tailles.push_back(0);
      groupe[i] = it->second;
      ++tailles[it->second];
      debut[i] = static_cast<uint32_t>(textes_lignes.size());
      longueur_nom[i] = static_cast<uint32_t>(kn.size());
      longueur_prenom[i] = static_cast<uint32_t>(kp.size());
      textes_lignes += kn;
      textes_lignes += kp;
    }
    debut_cle_.push_back(static_cast<uint32_t>(cles_.size()));
    chainer_memes_haches(haches, lignes);
    if (!approche_) return;
    // Each group's place, then its rows in grid order, then their keys in that order.
    std::vector<uint32_t> suivant(tailles.size() + 1, 0);
    for (size_t g = 0; g < tailles.size(); ++g) suivant[g + 1] = suivant[g] + tailles[g];
    const std::vector<uint32_t> depart = suivant;
    approchees_.resize(static_cast<size_t>(std::max(0, lignes - 1)));
    place_.assign(n, 0);
    fin_.assign(n, 0);
    for (int r = 1; r < lignes; ++r) {
      const auto i = static_cast<size_t>(r);
      const uint32_t p = suivant[groupe[i]]++;
      place_[i] = p;
      fin_[i] = depart[groupe[i] + 1];
      approchees_[p] = {r, 0, longueur_nom[i], longueur_prenom[i]};
    }
    textes_.reserve(textes_lignes.size());
    for (Approchee& a : approchees_) {
      a.debut = static_cast<uint32_t>(textes_.size());
      textes_.append(textes_lignes, debut[static_cast<size_t>(a.ligne)],
                     a.longueur_nom + a.longueur_prenom);
    }
  }

  bool approche() const { return approche_; }

  // The first row below `ligne` of the same key whose licences do not differ; -1 when none.
  int exacte(int ligne) const {
    const std::string_view k = cle(ligne);
    Alo* e = nullptr;
    for (int autre = suivant_[static_cast<size_t>(ligne)]; autre > 0;
         autre = suivant_[static_cast<size_t>(autre)]) {
      if (cle(autre) != k) continue;
      if (!e) e = t_->entite(ligne);
      if (!licences_differentes(e, t_->entite(autre))) return autre;
    }
    return -1;
  }

  // The nearest row below `ligne` in its group (the upper row on a tie); -1 when none. Each
  // one-way distance costs at least the difference of the lengths, so a row whose lengths
  // differ by more than the limit is passed over without computing its distance.
  int approchee(int ligne) const {
    const size_t place = place_[static_cast<size_t>(ligne)];
    const Approchee& moi = approchees_[place];
    const std::string_view kn = nom(moi), kp = prenom(moi);
    if (kn.empty() && kp.empty()) return -1;
    int meilleure = -1, distance_min = 1000;
    const size_t fin = fin_[static_cast<size_t>(ligne)];
    for (size_t j = place + 1; j < fin; ++j) {
      const Approchee& autre = approchees_[j];
      const size_t l = kn.size() + kp.size() + autre.longueur_nom + autre.longueur_prenom;
      const int limite = limite_approchee(l);
      if (ecart(kn.size(), autre.longueur_nom) + ecart(kp.size(), autre.longueur_prenom) >
          static_cast<size_t>(limite))
        continue;
      // proximite_nom_prenom over keys already trimmed: the summed distance within the limit.
      const int dn = distance_symetrique_bornee(kn, nom(autre), limite);
      if (dn > limite) continue;
      const int d = dn + distance_symetrique_bornee(kp, prenom(autre), limite - dn);
      if (d > limite) continue;
      if (d < distance_min) {
        distance_min = d;
        meilleure = autre.ligne;
        if (d == 0) break;  // nothing nearer; an upper row has already lost
      }
    }
    return meilleure;
  }

 private:
  struct Approchee {
    int ligne;
    uint32_t debut, longueur_nom, longueur_prenom;  // in textes_
  };

  // Links each row to the next row below it whose key has the same hash, through an open
  // table of hashes filled from the bottom row up.
  void chainer_memes_haches(const std::vector<size_t>& haches, int lignes) {
    suivant_.assign(haches.size(), 0);
    size_t taille = 16;
    while (taille < 2 * haches.size()) taille *= 2;
    struct Case {
      size_t hache = 0;
      int ligne = 0;
    };
    std::vector<Case> cases(taille);
    for (int r = lignes - 1; r >= 1; --r) {
      const size_t h = haches[static_cast<size_t>(r)];
      size_t k = h & (taille - 1);
      while (cases[k].ligne > 0 && cases[k].hache != h) k = (k + 1) & (taille - 1);
      suivant_[static_cast<size_t>(r)] = cases[k].ligne;
      cases[k] = {h, r};
    }
  }

  // The normalised name and first name, each after its length, then the affiliation's text.
  void ajouter_cle_exacte(Alo* nom, Alo* prenom, Alo* affiliation) {
    for (Alo* valeur : {nom, prenom}) {
      const std::string v = normaliser_nom_selon(AloToTexte(valeur), latin_, iso_8859_1_);
      const auto longueur = static_cast<uint32_t>(v.size());
      cles_.append(reinterpret_cast<const char*>(&longueur), sizeof longueur);
      cles_ += v;
    }
    cles_ += AloToTexte(affiliation);
  }
  std::string_view cle(int ligne) const {
    const auto i = static_cast<size_t>(ligne);
    return std::string_view(cles_).substr(debut_cle_[i], debut_cle_[i + 1] - debut_cle_[i]);
  }
  std::string_view nom(const Approchee& a) const {
    return std::string_view(textes_).substr(a.debut, a.longueur_nom);
  }
  std::string_view prenom(const Approchee& a) const {
    return std::string_view(textes_).substr(a.debut + a.longueur_nom, a.longueur_prenom);
  }

  TFicheEntites* t_;
  const bool latin_ = alphabet_latin(), iso_8859_1_ = est_iso_8859_1();
  bool approche_ = false;
  std::string cles_;
  std::vector<uint32_t> debut_cle_;
  std::vector<int> suivant_;  // the next row below of the same key's hash, 0 for none
  std::string textes_;
  std::vector<Approchee> approchees_;
  std::vector<uint32_t> place_, fin_;
};

int approche(TFicheEntites* t, Alo* e, int premiere, int a_sauter) {
  if (!approche_permis(t) || !est_objet(e)) return -1;
  const std::string kn = cle_phonetique_champ(e, sym_nom());
  const std::string kp = cle_phonetique_champ(e, sym_prenom());
  if (kn.empty() && kp.empty()) return -1;
  Alo* a = affiliation_approchee(e);
  int meilleure = -1, distance_min = 1000;
  for (int r = std::max(1, premiere); r < t->nb_lignes(); ++r) {
    if (r == a_sauter) continue;
    Alo* autre = t->entite(r);
    if (affiliation_approchee(autre) != a) continue;
    const int d = proximite_nom_prenom(kn, kp, cle_phonetique_champ(autre, sym_nom()),
                                       cle_phonetique_champ(autre, sym_prenom()), false);
    if (d < distance_min) {
      distance_min = d;
      meilleure = r;
    }
  }
  return meilleure;
}

}  // namespace

int DejaPresqueMemeAffil(TFicheEntites* t, Alo* e, int premiere, int a_sauter) {
  return approche(t, e, premiere, a_sauter);
}

Alo* chercher_dans_reserve(TFicheEntites* t, Alo* e, bool meme_nation) {
  if (!t || !est_objet(e)) return nullptr;
  auto nom_complet = [](Alo* x) {
    return majuscules_auto(trim_espaces(trim_espaces(texte_de(x, sym_nom())) + " " +
                                        trim_espaces(texte_de(x, sym_prenom()))));
  };
  auto nation = [](Alo* x) { return majuscules_auto(trim_espaces(texte_de(x, sym_nation1()))); };
  const std::string nom_e = nom_complet(e), nation_e = nation(e);
  Alo* retenu = nullptr;
  int distance_min = 1000;
  for (Alo* l = t->liste_reserve; l; l = cdr(l)) {
    Alo* x = car(l);
    if (meme_nation && nation(x) != nation_e) continue;
    const std::string nom_x = nom_complet(x);
    if (nom_x == nom_e) return x;
    const int d = proximite_nom_prenom(nom_x, "", nom_e, "", true);
    if (d < distance_min) {
      distance_min = d;
      retenu = x;
    }
  }
  if (!retenu || distance_min > 8) return nullptr;
  const std::string texte = "Is it the same fencer / Est-ce le m\xEAme tireur :\r" + nom_e + " " +
                            nation_e + "\r" + nom_complet(retenu) + " " + nation(retenu);
  return question(texte, true) ? retenu : nullptr;
}

void lister_doublons(TFicheEntites* t, bool approximatifs, std::vector<std::string>& lignes,
                     int& nombre) {
  nombre = 0;
  if (!t) return;
  const std::string prefixe = prefixe_rapport(t);
  const ClesRapport cles(t, approximatifs);
  for (int r = 1; r < t->nb_lignes(); ++r) {
    int d = cles.exacte(r);
    if (d > 0) {
      ++nombre;
      lignes.push_back(prefixe + "#### " + majuscules(texte("doublon")) + " ####");
    } else if (cles.approche()) {
      d = cles.approchee(r);
      if (d <= 0) continue;
      ++nombre;
      lignes.push_back(prefixe + texte("doublon_possible"));
    } else {
      continue;
    }
    lignes.push_back(texte_affichage(t->entite(r)));
    lignes.push_back(texte_affichage(t->entite(d)));
    lignes.push_back("");
  }
}

int nombreProblemesID(TFicheEntites* t, int sorte, std::string& texte_sortie) {
  texte_sortie.clear();
  if (!t || sorte == 0) return 0;
  static Symbole* const id = StrToSym("id");
  static Symbole* const dossard = StrToSym("dossard");
  Symbole* champ = sorte == 1 ? id : dossard;
  const std::string manquant = texte(sorte == 1 ? "pas_id" : "pas_dossard");
  const std::string double_ = texte(sorte == 1 ? "id_en_double" : "dossard_en_double");
  int problemes = 0;
  auto noter = [&](const std::string& ligne) {
    ++problemes;
    if (problemes <= 20)
      texte_sortie += "\r" + ligne;
    else if (problemes == 21)
      texte_sortie += "\r......";
  };
  // The first row of each value, so that each row finds the first one above it at once.
  std::unordered_map<std::string, int> premiere_ligne;
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    const std::string v = minuscules(trim_espaces(texte_de(e, champ)));
    if (v.empty()) {
      noter(nom_prenom_texte(e) + " : " + manquant);
      continue;
    }
    auto [it, nouveau] = premiere_ligne.emplace(v, r);
    if (!nouveau)
      noter(v + " : " + double_ + " : " + nom_prenom_texte(t->entite(it->second)) + " / " +
            nom_prenom_texte(e));
  }
  return problemes;
}

}  // namespace valdore
