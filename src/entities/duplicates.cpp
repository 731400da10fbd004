#include "entities/duplicates.h"

#include <algorithm>
#include <unordered_map>

#include "base/character_sets.h"
#include "base/code_page.h"
#include "dictionary/data_dictionary.h"
#include "base/interaction.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"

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

std::string normaliser_nom(const std::string& texte) {
  std::string t = alphabet_latin() ? trim_espaces(texte) : texte;
  if (est_iso_8859_1()) t = minuscules(t);
  return t;
}

std::string cle_nom_prenom(Alo* entite) {
  const std::string n = normaliser_nom(texte_de(entite, sym_nom()));
  const std::string p = normaliser_nom(texte_de(entite, sym_prenom()));
  return std::to_string(n.size()) + ":" + n + p;
}

Alo* premiere_affiliation(Alo* entite) {
  if (!est_objet(entite)) return nullptr;
  Alo* classe = get_prop(entite, sym_classe());
  static Symbole* const equipe = StrToSym("equipe");
  for (Alo* l = get_prop(classe, voc().affiliations); l; l = cdr(l)) {
    Alo* champ = car(l);
    if (champ == equipe) continue;
    if (Alo* v = get_prop(entite, champ)) return v;
  }
  return nullptr;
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

int distance_noms(const std::string& a, const std::string& b) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  auto A = [&](int k) { return a[static_cast<size_t>(k - 1)]; };
  auto B = [&](int k) { return b[static_cast<size_t>(k - 1)]; };
  int i = 1, j = 1, d = 0;
  while (i <= n && j <= m) {
    if (A(i) == B(j)) {
      ++i;
      ++j;
    } else if (j + 1 <= m && A(i) == B(j + 1)) {  // b has an extra character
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
  }
  if (i <= n) d += 2 * (n - i + 1);
  if (j <= m) d += 2 * (m - j + 1);
  return d;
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

// The approximate test over prepared phonetic keys (trimmed, computed once per row). A pair
// is only ever found between rows of the same affiliation object, so the rows are grouped by
// it, in grid order: each row is compared with the rows of its own group only, which gives
// exactly the answer of a scan of the whole table.
struct ClesApprochees {
  std::vector<std::string> nom, prenom;
  std::vector<Alo*> affiliation;
  std::unordered_map<Alo*, std::vector<int>> groupes;
};

ClesApprochees preparer(TFicheEntites* t) {
  ClesApprochees c;
  const auto n = static_cast<size_t>(std::max(1, t->nb_lignes()));
  c.nom.resize(n);
  c.prenom.resize(n);
  c.affiliation.assign(n, nullptr);
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    const auto i = static_cast<size_t>(r);
    c.nom[i] = trim_espaces(cle_phonetique_champ(e, sym_nom()));
    c.prenom[i] = trim_espaces(cle_phonetique_champ(e, sym_prenom()));
    c.affiliation[i] = affiliation_approchee(e);
    c.groupes[c.affiliation[i]].push_back(r);
  }
  return c;
}

// The limit of proximite_nom_prenom (not strict) for names of that total length.
int limite_approchee(size_t longueur) {
  if (longueur <= 10) return 4;
  if (longueur <= 16) return 8;
  if (longueur <= 24) return 10;
  if (longueur <= 32) return 12;
  return 16;
}

size_t ecart(size_t a, size_t b) { return a > b ? a - b : b - a; }

// The nearest row of the group after `premiere` (other than a_sauter); the upper row on a
// tie. Each one-way distance costs at least the difference of the lengths, so a row whose
// lengths differ by more than the limit is passed over without computing its distance.
int approche_groupe(const ClesApprochees& c, const std::vector<int>& groupe, const std::string& kn,
                    const std::string& kp, int premiere, int a_sauter) {
  int meilleure = -1, distance_min = 1000;
  auto it = std::lower_bound(groupe.begin(), groupe.end(), premiere);
  for (; it != groupe.end(); ++it) {
    const int r = *it;
    if (r == a_sauter) continue;
    const auto i = static_cast<size_t>(r);
    const std::string& n2 = c.nom[i];
    const std::string& p2 = c.prenom[i];
    const size_t l = kn.size() + kp.size() + n2.size() + p2.size();
    const int limite = limite_approchee(l);
    if (ecart(kn.size(), n2.size()) + ecart(kp.size(), p2.size()) > static_cast<size_t>(limite))
      continue;
    // proximite_nom_prenom over keys already trimmed: the summed distance within the limit.
    const int dn = distance_symetrique(kn, n2);
    if (dn > limite) continue;
    const int d = dn + distance_symetrique(kp, p2);
    if (d > limite) continue;
    if (d < distance_min) {
      distance_min = d;
      meilleure = r;
      if (d == 0) break;  // nothing nearer; an upper row has already lost
    }
  }
  return meilleure;
}

bool approche_permis(TFicheEntites* t) {
  return t && alphabet_latin() && t->classe_table != voc().nation;
}

// The nearest row for the entity of row `ligne` over the prepared keys.
int approche_ligne(const ClesApprochees& c, int ligne, int premiere, int a_sauter) {
  const auto i = static_cast<size_t>(ligne);
  const std::string& kn = c.nom[i];
  const std::string& kp = c.prenom[i];
  if (kn.empty() && kp.empty()) return -1;
  auto g = c.groupes.find(c.affiliation[i]);
  if (g == c.groupes.end()) return -1;
  return approche_groupe(c, g->second, kn, kp, std::max(1, premiere), a_sauter);
}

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
    return majuscules_auto(
        trim_espaces(trim_espaces(texte_de(x, sym_nom())) + " " + trim_espaces(texte_de(x, sym_prenom()))));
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
  ClesApprochees cles;
  if (approximatifs && approche_permis(t)) cles = preparer(t);
  // The exact test of every row against the rows below it, over keys computed once: the
  // rows of one normalised name and first name, in grid order (as the table's index holds
  // them), with their first affiliation's text.
  const auto n = static_cast<size_t>(std::max(1, t->nb_lignes()));
  std::vector<std::string> affiliations(n);
  std::vector<const std::vector<int>*> rangs_du_nom(n, nullptr);
  std::unordered_map<std::string, std::vector<int>> memes_noms;
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    affiliations[static_cast<size_t>(r)] = AloToTexte(premiere_affiliation(e));
    std::vector<int>& rangs = memes_noms[cle_nom_prenom(e)];
    rangs.push_back(r);
    rangs_du_nom[static_cast<size_t>(r)] = &rangs;  // nodes of the map stay in place
  }
  auto exact = [&](int r, Alo* e) {
    const std::vector<int>& rangs = *rangs_du_nom[static_cast<size_t>(r)];
    for (auto it = std::upper_bound(rangs.begin(), rangs.end(), r); it != rangs.end(); ++it) {
      if (affiliations[static_cast<size_t>(*it)] == affiliations[static_cast<size_t>(r)] &&
          !licences_differentes(e, t->entite(*it)))
        return *it;
    }
    return -1;
  };
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    int d = exact(r, e);
    if (d > 0) {
      ++nombre;
      lignes.push_back(prefixe + "#### " + majuscules(texte("doublon")) + " ####");
    } else if (approximatifs) {
      d = cles.nom.empty() ? -1 : approche_ligne(cles, r, r + 1, -1);
      if (d <= 0) continue;
      ++nombre;
      lignes.push_back(prefixe + texte("doublon_possible"));
    } else {
      continue;
    }
    lignes.push_back(texte_affichage(e));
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
