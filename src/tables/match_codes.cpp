/*
 * Converts between short typed codes and the bouts they name, for tables and for pools, in two
 * layers. The decoders only parse text and set valide when its form is right. The two loading
 * functions then look the bout up, check it and tell the operator why a code is refused. Pool
 * access goes through a set of replaceable functions, completed with defaults at each request.
 * Results come back by value and a refused one can be partly filled, so callers must test valide
 * before they rely on the other fields.
 */
#include "tables/match_codes.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "tables/bout_formula.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <cctype>

namespace valdore {

namespace {

// An empty text passes, which is how a code without a number, such as C, is accepted as naming the
// table alone.
bool chiffres(const std::string& t) {
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reads up to the first character that is not a digit; an empty text gives 0, the number that
// stands for the table alone.
int entier_tete(const std::string& t) {
  long long n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000000000) break;
  }
  return static_cast<int>(n);
}

PortPoulesSaisie port_installe;

}  // namespace

void installer_port_poules_saisie(PortPoulesSaisie port) {
  // Noted before the move below, because the members of port can no longer be relied on
  // afterwards.
  noter_couture(
      "installer_port_poules_saisie", true,
      membres_vides({{"get_poule", static_cast<bool>(port.get_poule)},
                     {"grille_poule", static_cast<bool>(port.grille_poule)},
                     {"nb_poules_courant", static_cast<bool>(port.nb_poules_courant)},
                     {"marquer_modifie", static_cast<bool>(port.marquer_modifie)},
                     {"maj_complete_poule", static_cast<bool>(port.maj_complete_poule)},
                     {"ecrire_matchs_xml", static_cast<bool>(port.ecrire_matchs_xml)},
                     {"numero_match_poule", static_cast<bool>(port.numero_match_poule)}}));
  port_installe = std::move(port);
}

// Exists for the registration its initialiser performs at start-up; port_installe is defined above
// it and so is initialised first.
[[maybe_unused]] const bool instantane_port_poules_saisie = enregistrer_instantane_couture(
    "installer_port_poules_saisie", instantane_variable(port_installe));

// Rebuilds one shared object from the installed port on every call and fills each empty member, so
// a partly installed port still works and callers need not test a member before calling it. A
// change made through the returned reference is lost at the next call.
PortPoulesSaisie& port_poules_saisie() {
  static PortPoulesSaisie p;
  p = port_installe;
  if (!p.get_poule)
    p.get_poule = [](int tour, int numero, const std::string& appelant) {
      return services_poules().get_poule(tour, numero, appelant);
    };
  if (!p.grille_poule)
    p.grille_poule = [](Alo* poule) { return services_poules().grille_poule(poule); };
  if (!p.nb_poules_courant)
    p.nb_poules_courant = [] {
      Symbole *etat, *etape;
      int tour;
      etat_formule(etat, etape, tour);
      // Outside the pools state the count is 0, so the range check on a typed pool number refuses
      // every pool.
      return etat == sym("poules") ? bouts::poules_du_tour(tour) : 0;
    };
  if (!p.marquer_modifie) p.marquer_modifie = [](Alo*, const std::string&) {};
  if (!p.maj_complete_poule) p.maj_complete_poule = [](Alo*, Alo*, int) { return false; };
  if (!p.ecrire_matchs_xml) p.ecrire_matchs_xml = [](Alo*, int, int, int) {};
  if (!p.numero_match_poule) p.numero_match_poule = [](Alo*, int, int) { return 0; };
  return p;
}

// ---- table match codes ----

int taille_de_lettre(char c) {
  if (!std::isalpha(static_cast<unsigned char>(c))) return 0;
  const int rang = std::toupper(static_cast<unsigned char>(c)) - 'A' + 1;
  // The bound keeps the shift inside a signed int; F has rank 6 and gives 1 << 6 = 64.
  return rang >= 31 ? 0 : 1 << rang;
}

std::string code_match(Alo* nom_tableau, int numero) {
  Symbole* serie = nullptr;
  int taille = 0;
  decomposer_nom_tableau(nom_tableau, serie, taille);
  std::string r;
  const std::string s = majuscules(AloToTexte(serie));
  // Series A can be dropped because the decoder supplies it when the second character is not a
  // letter.
  if (!s.empty() && s != "A") r += s;
  r += static_cast<char>('A' + bouts::doublements(taille) - 1);
  if (numero != 0) r += std::to_string(numero);
  return r;
}

CodeMatch decode_code_match(const std::string& texte) {
  CodeMatch r;
  const std::string t = majuscules(sans_espaces(texte));
  if (t.empty()) return r;
  // A lone size letter names a table of series A (the pre-filled entry field).
  char serie, lettre;
  std::string numero;
  // The second character decides: BE3 has a letter there, so it reads as series B, size E, number
  // 3; F5 has a digit, so it reads as series A, size F, number 5.
  if (t.size() >= 2 && std::isalpha(static_cast<unsigned char>(t[1]))) {
    serie = t[0];
    lettre = t[1];
    numero = t.substr(2, 20);
  } else {
    serie = 'A';
    lettre = t[0];
    numero = t.substr(1, 20);
  }
  // The text is already in upper case, so this range also accepts a size letter typed in lower
  // case.
  if (!std::isalpha(static_cast<unsigned char>(serie)) || lettre < 'A' || lettre > 'I' ||
      !chiffres(numero))
    return r;
  r.valide = true;
  r.serie = serie;
  r.tableau = nom_tableau(StrToSym(std::string(1, serie)), taille_de_lettre(lettre));
  r.numero = entier_tete(numero);
  return r;
}

// ---- pool bout codes ----

char caractere_place(int place) {
  return place <= 9 ? static_cast<char>('0' + place) : static_cast<char>(55 + place);
}

std::string code_match_poule(int poule, int a, int b) {
  // Ordering the places gives a bout the same code whichever way round they come: places 2 and 5
  // of pool 3 give 352 either way.
  const int haute = a > b ? a : b, basse = a > b ? b : a;
  return std::to_string(poule) + caractere_place(haute) + caractere_place(basse);
}

bool valeur_caractere_place(char c, int& place) {
  if (c >= '1' && c <= '9') {
    place = c - '0';
    return true;
  }
  // There is no upper limit here; the place is compared with the size of the pool when the bout is
  // loaded.
  if (static_cast<unsigned char>(c) >= 'A') {
    place = static_cast<unsigned char>(c) - 55;
    return true;
  }
  return false;
}

CodePoule decode_code_match_poule(const std::string& t) {
  CodePoule r;
  // At least three characters, so that the pool number is never empty, which chiffres would let
  // through.
  if (t.size() < 3) return r;
  // The last two characters are the places, so the pool number can have several digits: 12A3 is
  // pool 12, places 10 and 3.
  const std::string tete = t.substr(0, t.size() - 2);
  if (!chiffres(tete)) return r;
  int a = 0, b = 0;
  if (!valeur_caractere_place(t[t.size() - 2], a) || !valeur_caractere_place(t[t.size() - 1], b))
    return r;
  r.valide = true;
  r.poule = entier_tete(tete);
  r.haute = a > b ? a : b;
  r.basse = a > b ? b : a;
  return r;
}

int numero_rencontre_poule(int poule, int haute, int basse) {
  return poule * 100 + haute * 10 + basse;
}

// ---- checks ----

MatchCharge decode_match_et_verifie(const std::string& code, Alo* sorte) {
  MatchCharge r;
  const CodeMatch c = decode_code_match(code);
  if (!c.valide) {
    information(code + " : " + texte("pas_bon_no_match"));
    return r;
  }
  Alo* description = description_tableau_de(c.tableau);
  if (!description) {
    information(code.substr(0, 2) + " : " + texte("pas_bon_tab"));
    return r;
  }
  r.nom = c.tableau;
  r.touches = get_prop_entier(bouts::formule(), sym("nombre_touches_tableaux"));
  r.tableau = get_tableau_via_cache(c.tableau, 300, "decode_match_et_verifie");
  r.nb_matches = get_prop_entier(r.tableau, sym("taille")) / 2;
  r.numero = c.numero;
  // Also refuses a code that names the table alone, whose number is 0. A table of 64 has 32
  // matches, so F32 passes and F33 does not.
  if (c.numero < 1 || c.numero > r.nb_matches) {
    information(std::to_string(c.numero) + " : " + texte("pas_bon_no_match"));
    return r;
  }
  r.match = match_no(r.tableau, c.numero);
  r.liste = liste_match(r.match);
  // Only result entry needs two real competitors. Other kinds skip this block, so decide stays
  // false for them even when the match has a winner.
  if (sorte == sym("match")) {
    Alo* t1 = nieme(r.liste, M_TIREUR1);
    Alo* t2 = nieme(r.liste, M_TIREUR2);
    if (!t1 || !t2) {
      information(texte("match_non_lance"));
      return r;
    }
    if (est_nobody(t1) || est_nobody(t2)) {
      information(texte("match_a_un"));
      return r;
    }
    r.decide = nieme(r.liste, M_VAINQUEUR) != nullptr;
    if (mode_auxiliaire() && r.decide && get_prop_entier(r.match, sym("bloque")) > 0) {
      information(texte_maj("match_bloque") + " : " + AloToTexte(t1) + "/" + AloToTexte(t2));
      return r;
    }
    // Only the main computer writes into the competition folder: an auxiliary station that
    // merely opens a decided match leaves the series and its log alone.
    if (r.decide && !estAuxiliaireOuDiapo()) {
      Alo* serie = suite_tableaux_de(get_prop(description, sym("suite")));
      if (serie) {
        // Milliseconds become days, so 43,200,000 ms count as 0.5; the series and its log entry
        // receive the same value.
        const double maintenant =
            static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
        put_prop(serie, nouveau_decimal(maintenant), sym("DateDerModifConst"));
        ajouter_log_compe("TableauResu" + AloToTexte(get_prop(serie, sym_nom())),
                          get_prop_entier(serie, sym("NoVersionConst")),
                          texte("modif_resu_tab") + ", " + nom_phase_tableau(c.tableau),
                          maintenant);
      }
    }
  }
  r.valide = true;
  return r;
}

BoutCharge decode_match_pou_et_verifie(const std::string& code) {
  BoutCharge r;
  const CodePoule c = decode_code_match_poule(code);
  if (!c.valide) {
    information(code + " : " + texte("pas_bon_no_match"));
    return r;
  }
  PortPoulesSaisie& port = port_poules_saisie();
  r.tour = get_prop_entier(bouts::formule(), sym("nutour"));
  r.touches = get_prop_entier(bouts::formule(), sym("nombre_touches_poules"));
  // Tested before the fetch, so get_poule is asked only for numbers in range.
  if (c.poule < 1 || c.poule > port.nb_poules_courant()) {
    information(std::to_string(c.poule) + " : " + texte("pas_bon_no_pou"));
    return r;
  }
  r.poule = c.poule;
  r.objet = port.get_poule(r.tour, c.poule, "decode_match_pou_et_verifie");
  if (!r.objet) {
    information(std::to_string(c.poule) + " : " + texte("pas_bon_no_pou"));
    return r;
  }
  if (mode_auxiliaire() && get_prop_entier(r.objet, sym("plein")) == 100 &&
      get_prop_entier(r.objet, sym("bloque")) > 0) {
    information(texte_maj("poule_bloquee"));
    return r;
  }
  r.tireurs = get_prop(r.objet, sym("les_tir_feuille"));
  r.grille = port.grille_poule(r.objet);
  const int n = longueur(r.tireurs);
  // The decoder has ordered the places, so basse needs no upper check; equal places, as in 355,
  // pass the decoder and are refused here.
  if (c.haute < 1 || c.haute > n || c.basse < 1 || c.haute == c.basse) {
    information(code + " : " + texte("pas_bon_no_match"));
    return r;
  }
  r.haute = c.haute;
  r.basse = c.basse;
  r.valide = true;
  return r;
}

}  // namespace valdore
