#include "tables/team_matches.h"

#include "base/console.h"
#include "base/seams.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/code_page.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/result_xml.h"
#include "tables/table_hooks.h"
#include "tables/table_store.h"

#include <cctype>

namespace valdore {

namespace {

Symbole* cle(const char* n) { return StrToSym(n); }

std::string nettoye(const std::string& t) {
  std::string r;
  for (char c : t)
    if (c != ' ' && c != '\t') r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool vide_maintenant(const std::vector<std::string>& rangs) {
  for (size_t i = 0; i < rangs.size() && i < 4; ++i)
    if (!nettoye(rangs[i]).empty()) return false;
  return true;
}

// The line-up typed on the sheet: each fencer at the index of its rank.
Alo* composition_typee(const std::vector<std::string>& rangs, const std::vector<Alo*>& tireurs) {
  const int k = titulaires_equipe();
  std::vector<Alo*> places(static_cast<size_t>(k + 2), nullptr);
  for (size_t row = 0; row < rangs.size() && row < tireurs.size(); ++row) {
    const std::string t = nettoye(rangs[row]);
    if (t.empty() || !tireurs[row]) continue;
    int indice;
    if (t[0] == 'R') indice = est_equipes_mixtes() && row >= 4 ? k + 1 : k;
    else indice = (t[0] - '1') % k;
    if (indice >= 0 && indice < k + 2) places[static_cast<size_t>(indice)] = tireurs[row];
  }
  while (!places.empty() && !places.back()) places.pop_back();
  return TListToListe(places);
}

}  // namespace

int nombre_relais() {
  if (est_equipes_armes_mixtes()) return 4;
  if (est_equipes_mixtes()) return 8;
  return 9;
}

int titulaires_equipe() { return est_equipes_mixtes() || est_equipes_armes_mixtes() ? 4 : 3; }

std::pair<std::string, std::string> ordres_relais(bool filles_d_abord) {
  if (est_equipes_armes_mixtes()) return {};
  if (est_equipes_mixtes()) return filles_d_abord ? std::make_pair(std::string("32413142"), std::string("75868576"))
                                                  : std::make_pair(std::string("23141324"), std::string("57685867"));
  return {"312132123", "654645465"};
}

Alo* tireur_du_caractere(Alo* composition, char c) {
  const int k = titulaires_equipe();
  if (c >= '1' && c <= '9' && c - '0' <= 2 * k) return nieme(composition, (c - '1') % k);
  if (c == 'R' || c == 'M') return nieme(composition, k);
  if (c == 'F' && est_equipes_mixtes()) return nieme(composition, 5);
  return nullptr;
}

std::string rang_affiche(Alo* composition, int indice, bool cote_haut) {
  const int k = titulaires_equipe();
  if (!nieme(composition, indice)) return std::string();
  if (indice >= k) return "R";
  const int base = cote_haut ? (est_equipes_mixtes() ? 5 : 4) : 1;
  return std::to_string(base + indice);
}

std::string verifier_rangs_equipe(const std::vector<std::string>& rangs, Alo* equipe, std::vector<std::string>* fautes_out) {
  const bool mixte = est_equipes_mixtes();
  const int k = titulaires_equipe();
  const std::string autorises = std::string(mixte ? "12345678" : "123456") + "R";
  std::string pris;
  std::vector<std::string> fautes;
  bool faute_gars = false, faute_filles = false;
  for (size_t row = 0; row < rangs.size() && row < 8; ++row) {
    const std::string t = nettoye(rangs[row]);
    if (t.empty()) continue;
    const char c = t[0];
    if (autorises.find(c) == std::string::npos) {
      fautes.push_back("### " + texte("rang_incorrect") + " : " + c);
      continue;
    }
    if (pris.find(c) != std::string::npos) {
      fautes.push_back("### " + texte("rang_duplique") + " : " + c);
      continue;
    }
    if (!(c == 'R' && mixte)) pris += c;
    if (mixte && c != 'R') {
      if (row < 4 && std::string("1256").find(c) == std::string::npos) faute_gars = true;
      if (row >= 4 && std::string("3478").find(c) == std::string::npos) faute_filles = true;
    }
  }
  if (faute_gars) fautes.push_back("### " + texte("gars1256"));
  if (faute_filles) fautes.push_back("### " + texte("filles3478"));
  const size_t r = pris.find('R');
  if (r != std::string::npos) pris.erase(r, 1);
  const std::string bas = mixte ? "1234" : "123", haut = mixte ? "5678" : "456";
  auto dans = [&](const std::string& bloc) {
    for (char c : pris)
      if (bloc.find(c) == std::string::npos) return false;
    return true;
  };
  std::string ensemble = dans(bas) ? bas : dans(haut) ? haut : std::string();
  if (ensemble.empty()) fautes.push_back("### " + texte(mixte ? "melange_rang_mixte" : "melange_rang"));
  else if (static_cast<int>(pris.size()) < k) fautes.push_back("### " + texte("rangs_manquants"));
  if (!fautes.empty()) {
    console(texte_maj("erreur_equipe") + " " + get_prop_texte(equipe, sym_nom()));
    for (const std::string& f : fautes) console(f);
    if (fautes_out) *fautes_out = fautes;
    return std::string();
  }
  return ensemble;
}

FeuilleRencontre charger_feuille_rencontre(Alo* sorte, const std::string& code,
                                           const std::function<std::vector<Alo*>(Alo* equipe)>& presents,
                                           bool& valide) {
  FeuilleRencontre f;
  valide = false;
  Alo* equipes[2] = {nullptr, nullptr};
  if (sorte == cle("matchPoule")) {
    const BoutCharge b = decode_match_pou_et_verifie(code);
    if (!b.valide) return f;
    const RencontrePoule r = rencontre_de_grille(b.objet, b.poule, b.haute, b.basse);
    f.poule = true;
    f.match = r.match;
    f.premier = r.premier;
    f.place_i = r.place_i;
    f.place_j = r.place_j;
    f.objet_poule = b.objet;
    f.numero_poule = b.poule;
    f.numero = r.numero;
    put_prop(f.match, get_prop(b.objet, cle("piste_no")), cle("piste_no"));
    put_prop(f.match, get_prop(b.objet, cle("heure")), cle("heure"));
    equipes[0] = r.equipe_i;
    equipes[1] = r.equipe_j;
  } else {
    const MatchCharge m = decode_match_et_verifie(code, cle("match"));
    if (!m.valide) return f;
    f.match = m.match;
    f.tableau = m.tableau;
    f.nom_tableau = m.nom;
    f.numero = m.numero;
    equipes[0] = nieme(m.liste, 0);
    equipes[1] = nieme(m.liste, 1);
  }
  f.equipes[0] = equipes[0];
  f.equipes[1] = equipes[1];
  if (!get_prop(f.match, cle("tireur"))) put_prop(f.match, liste2(nullptr, nullptr), cle("tireur"));
  Alo* paire = get_prop(f.match, cle("tireur"));
  Alo* ordres = get_prop(f.match, cle("ordre_des_matches"));
  const bool mixte = est_equipes_mixtes();
  const std::string marque = mixte ? "5" : "4";
  const bool premier_haut = AloToTexte(nieme(ordres, f.premier)).find(marque) != std::string::npos;
  bool ok = true;
  for (int e = 0; e < 2; ++e) {
    const int cote = e == 0 ? f.premier : 1 - f.premier;
    Alo* composition = nieme(paire, cote);
    const bool haut = e == 0 ? premier_haut : !premier_haut;
    f.rangs[e].assign(8, std::string());
    f.tireurs[e].assign(8, nullptr);
    const std::vector<Alo*> membres = presents(equipes[e]);
    if (membres.empty()) ok = false;
    int rang = -1;
    bool filles = false;
    for (Alo* t : membres) {
      Alo* sexe = get_prop(t, cle("sexe"));
      const bool fille = sexe == cle("feminin") || sexe == cle("f") || sexe == cle("F");
      if (mixte && fille && !filles) {
        filles = true;
        rang = 3;
      }
      if (++rang >= 8) break;
      f.tireurs[e][static_cast<size_t>(rang)] = t;
      int indice = 0;
      for (Alo* c = composition; consp(c); c = cdr(c), ++indice)
        if (car(c) == t) {
          f.rangs[e][static_cast<size_t>(rang)] = rang_affiche(composition, indice, haut);
          break;
        }
    }
    f.vide_au_chargement[e] = vide_maintenant(f.rangs[e]);
  }
  valide = ok;
  return f;
}

bool valider_feuille_rencontre(FeuilleRencontre& f) {
  const bool vide[2] = {vide_maintenant(f.rangs[0]), vide_maintenant(f.rangs[1])};
  // Both teams left blank: nothing to check and nothing to store. The rules of fencing have
  // each captain give his team's order before the match: a sheet that holds neither order
  // records nothing, and the line-ups and relay orders stay as they were.
  if (vide[0] && vide[1]) return true;
  std::string ensembles[2];
  for (int e = 0; e < 2; ++e) {
    if (vide[e]) continue;
    ensembles[e] = verifier_rangs_equipe(f.rangs[e], f.equipes[e]);
    if (ensembles[e].empty()) return false;
  }
  if (ensembles[0] == ensembles[1]) {
    console(texte("rang_duplique"));
    return false;
  }
  Alo* match = f.match;
  Alo* ancien_tireurs = get_prop(match, cle("tireur"));
  Alo* nouveau[2] = {nieme(ancien_tireurs, 0), nieme(ancien_tireurs, 1)};
  Alo* nouvelles[2] = {nullptr, nullptr};
  for (int e = 0; e < 2; ++e) {
    if (vide[e] && f.vide_au_chargement[e]) continue;
    const int cote = e == 0 ? f.premier : 1 - f.premier;
    nouvelles[cote] = composition_typee(f.rangs[e], f.tireurs[e]);
    nouveau[cote] = nouvelles[cote];
  }
  Alo* paire = liste2(nouveau[0], nouveau[1]);
  incr_compte(paire);
  std::pair<std::string, std::string> ordres = ordres_relais(f.filles_d_abord);
  if (ensembles[0].find('1') == std::string::npos) std::swap(ordres.first, ordres.second);
  // A team pool keeps element 0 for its higher place: the pair turns when the first team
  // holds the lower one.
  if (f.poule && f.place_i < f.place_j) std::swap(ordres.first, ordres.second);
  Alo* ordre = ordres.first.empty() ? nullptr : liste2(new Chaine(ordres.first), new Chaine(ordres.second));
  const bool meme_composition = egal_alo(paire, ancien_tireurs);
  const bool meme_ordre = egal_alo(ordre, get_prop(match, cle("ordre_des_matches")));
  put_prop(match, paire, cle("tireur"));
  dereferencer(paire);
  put_prop(match, ordre, cle("ordre_des_matches"));
  // The substitutions recorded for these line-ups stay as long as the line-ups do.
  if (!meme_composition || !meme_ordre) put_prop(match, nullptr, cle("remplacement"));
  if (mode_auxiliaire()) {
    Alo* nom = f.poule ? static_cast<Alo*>(IntToEnt(f.numero_poule)) : f.nom_tableau;
    xml_rencontre(match, nom, f.numero);
  }
  if (f.poule) {
    port_poules_saisie().marquer_modifie(f.objet_poule, "rencontre");
  } else if (f.tableau) {
    tableau_modifie(f.tableau, "rencontre");
    if (!estAuxiliaireOuDiapo()) crochets_tableaux().maj_match_gen(f.tableau, f.numero);
  }
  return true;
}

Alo* element_grille(Alo* grille, int a, int b) {
  const int i = a > b ? a : b, j = a > b ? b : a;
  return nieme(nieme(grille, i), j);
}

RencontrePoule rencontre_de_grille(Alo* poule, int numero_poule, int i, int j) {
  RencontrePoule r;
  r.grille = grille_plus(poule);
  r.match = element_grille(r.grille, i - 1, j - 1);
  Alo* ijf = get_prop(r.match, cle("i_j_ind_prem"));
  const int a = nieme_entier(ijf, 0), b = nieme_entier(ijf, 1);
  if (!((a == i && b == j) || (a == j && b == i))) console("ERROR, renconte, grille_plus, BAD NUMBERS");
  r.premier = nieme_entier(ijf, 2);
  // f = 1: the lower-numbered place is named first in the order of bouts.
  const int haute = i > j ? i : j, basse = i > j ? j : i;
  r.place_i = r.premier == 1 ? basse : haute;
  r.place_j = r.premier == 1 ? haute : basse;
  Alo* equipes = get_prop(poule, cle("les_tir_feuille"));
  r.equipe_i = nieme(equipes, r.place_i - 1);
  r.equipe_j = nieme(equipes, r.place_j - 1);
  r.numero = numero_poule * 100 + r.place_i * 10 + r.place_j;
  return r;
}

Alo* grille_plus(Alo* poule) {
  Alo* g = get_prop(poule, cle("grille_plus"));
  if (g) return g;
  const int n = longueur(get_prop(poule, cle("les_tir_feuille")));
  Alo* ordre = services_poules().ordre_pour_lettre(get_prop(poule, cle("ordre_des_matches")), '*');
  std::vector<Alo*> lignes;
  for (int i = 1; i <= n; ++i) {
    std::vector<Alo*> cellules;
    for (int j = 1; j <= n; ++j) {
      if (j >= i) {
        cellules.push_back(nullptr);
        continue;
      }
      int f = 1;
      for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
        const int x = nieme_entier(c, 0), y = nieme_entier(c, 1);
        if (x == i && y == j) {
          f = 0;
          break;
        }
        if (x == j && y == i) break;
      }
      Alo* o = creer_objet();
      put_prop(o, liste3(IntToEnt(i), IntToEnt(j), IntToEnt(f)), cle("i_j_ind_prem"));
      cellules.push_back(o);
    }
    lignes.push_back(TListToListe(cellules));
  }
  if (ordre) liberer(ordre);
  g = TListToListe(lignes);
  put_prop(poule, g, cle("grille_plus"));
  return g;
}

namespace {

// The choice dialog of who starts: the first two items, then the draw (preset); automatic
// takes the draw. 1 or 2 for the first or second item, 0 for the draw below 50 and 3 above,
// -1 when cancelled with cancelling allowed.
int choisir_qui_commence(const std::string& titre, const std::string& premier, const std::string& second,
                         bool annulable, bool automatique) {
  int indice = 3;
  if (!automatique) {
    const std::string lignes = premier + "\r" + second + "\r" + texte("tirage_auto");
    for (;;) {
      bool confirme = false;
      std::string lettre;
      indice = 3;
      choix_gen(titre, lignes, annulable, confirme, lettre, indice);
      if (confirme && indice >= 1 && indice <= 3) break;
      if (annulable) return -1;
    }
  }
  if (indice != 3) return indice;
  return SourceHasard::commune().entier(100) < 50 ? 0 : 3;
}

}  // namespace

Alo* qui_commence_sexe(bool annulable, bool automatique) {
  const int c = choisir_qui_commence(texte_maj("qui_commence"), texte("filles"), texte("garcons"), annulable,
                                     automatique);
  if (c < 0) return nullptr;
  return c <= 1 ? cle("feminin") : cle("masculin");
}

Alo* qui_commence_categorie(bool annulable, bool automatique) {
  const int c = choisir_qui_commence("Which weelchair category first", "A", "B", annulable, automatique);
  if (c < 0) return nullptr;
  return c <= 1 ? StrToSym("A") : StrToSym("B");
}

Alo* qui_commence_tableau(Alo* nom_tableau, bool annulable, bool automatique, bool montrer, Alo** categorie) {
  Alo* tableau = get_tableau(nom_tableau);
  if (categorie) *categorie = get_prop(tableau, cle("cat_d_abord"));
  if (!tableau) return nullptr;
  if (Alo* d = get_prop(tableau, cle("d_abord"))) return d;
  if (calculer_mode_FIE()) automatique = true;
  Alo* d = qui_commence_sexe(annulable, automatique);
  if (!d) return nullptr;
  put_prop(tableau, d, cle("d_abord"));
  if (est_equipes_armes_mixtes()) {
    Alo* c = qui_commence_categorie(annulable, automatique);
    put_prop(tableau, c, cle("cat_d_abord"));
    if (categorie) *categorie = c;
  }
  tableau_modifie(tableau, "qui_commence_tableau");
  if (montrer) {
    std::string t = nom_phase_tableau(nom_tableau) + " : " +
                    texte(d == cle("feminin") ? "filles_commencent" : "garcons_commencent");
    if (est_equipes_armes_mixtes())
      t += ", Category " + majuscules(AloToTexte(get_prop(tableau, cle("cat_d_abord")))) + " first";
    information(t);
  }
  return d;
}

namespace {

OuvertureFeuilleRencontre& ouverture_feuille() {
  static OuvertureFeuilleRencontre o;
  return o;
}

}  // namespace

void saisir_ordre_rencontre(Alo* sorte, const std::string& code) {
  if (est_equipes_armes_mixtes()) return;
  if (OuvertureFeuilleRencontre o = ouverture_feuille()) o(sorte, code);
}

void installer_saisie_ordre_rencontre(OuvertureFeuilleRencontre ouverture) {
  noter_couture("installer_saisie_ordre_rencontre", static_cast<bool>(ouverture));
  ouverture_feuille() = std::move(ouverture);
}

}  // namespace valdore
