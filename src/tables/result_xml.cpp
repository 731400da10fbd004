/*
 * Turns bout results and team line-ups into small XML documents, hands them to the network service
 * and remembers which bout results still await an acknowledgement. xml_match is the main path: it
 * derives the match status, builds the element, wraps it in the family's header and footer, sends
 * it and, when results go by UDP, files it under its table or pool. Two stores have to stay in
 * step, the register object held here and the network service's list of waiting documents, so the
 * paired functions near the end update both. xml_rencontre sends its document without filing it.
 */
#include "tables/result_xml.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "pools/formula.h"
#include "services/network_services.h"
#include "tables/table_model.h"

#include <cctype>
#include <vector>

namespace valdore {

namespace {

// Nil until the first entry is noted. The pointer owns one counted reference, which
// vider_registre_non_acquittes gives back.
Alo* registre = nullptr;

// A pool's key in the register: its number as a symbol.
Symbole* cle_poule(int poule) { return StrToSym(std::to_string(poule)); }

// The file declares ISO-8859-1: what it lacks goes as references.
std::string echappe(const std::string& t) { return echapper_balisage(t, "iso-8859-1"); }

// The value is escaped here, so callers pass raw text; escaping it beforehand would escape it
// twice. The name is written as given.
std::string attr(const std::string& nom, const std::string& valeur) {
  return nom + "=\"" + echappe(valeur) + "\"";
}

std::string texte_competition(const char* k) {
  return AloToTexte(get_prop(competition_courante(), sym(k)));
}

// Strips blanks only, not tabs or line ends. An empty or all-blank text has no first non-blank
// character and is answered apart, since substr would throw on npos.
std::string trim(const std::string& t) {
  size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// "(" every member's key and a blank ")".
std::string liste_cles(Alo* l) {
  // The last key is followed by a blank too: keys 12 and 40 give "(12 40 )", and an empty list
  // gives "()".
  std::string r = "(";
  for (Alo* c = l; consp(c); c = cdr(c)) r += AloToTexte(get_prop(car(c), sym_cle())) + " ";
  return r + ")";
}

std::string champ(Alo* e, const char* nom) {
  return AloToTexte(valeur_champ_calculee(e, sym(nom)));
}

// -1 is still written as a number; only lower values, such as the default -2 of num_assaut, leave
// the attribute empty.
std::string entier_ou_vide(int n) { return n < -1 ? std::string() : std::to_string(n); }

// A result may be a status word instead of touches. It then scores 0 here, and
// texte_statut_resultat carries the word.
int valeur_score(Alo* r) {
  return r && r->genre() == Genre::entier ? static_cast<Entier*>(r)->valeur : 0;
}

// A status given by the caller wins; the result is looked at only when that text is empty. A
// result of abandon with no status given is thus sent as Statut "a" with Score "0".
std::string texte_statut_resultat(Alo* r, const std::string& donne) {
  if (!donne.empty() || !r || r->genre() != Genre::symbole) return donne;
  if (r == sym("abandon")) return "a";
  if (r == sym("exclusion")) return "z";
  if (r == sym("forfait")) return "f";
  return donne;
}

// Nil is written as an empty list, so that the attribute still reads as a list.
std::string imprime(Alo* v) { return v ? AloToStrOpt("R", v) : std::string("()"); }

// Outside the pools state the number is one past the last pool round: with 2 rounds, the second
// gives 2 and the tables give 3.
int no_phase() {
  Symbole *etat, *etape;
  int tour;
  etat_formule(etat, etape, tour);
  return etat == sym("poules") ? tour : nb_tours_poules() + 1;
}

// cote is 0 or 1. The substitute comes after the regular fencers of the line-up, hence index 3, or
// 4 in mixed team events where the line-up is one longer.
Alo* remplacant(Alo* match, int cote) {
  Alo* tireurs = nieme(get_prop(match, sym("tireur")), cote);
  const int k = est_equipes_mixtes() ? 4 : 3;
  return nieme(tireurs, k);
}

}  // namespace

// Opens two nested elements that fin_xml_rivirer closes in reverse order, so both calls need the
// same famille: "Matches" opens MatchesRavuder, then Matches inside it.
std::string entete_xml_rivirer(const std::string& famille) {
  std::string r = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n";
  r += "<!DOCTYPE " + famille + SUFFIXE_DOCTYPE_RESULTATS + ">\r\n";
  r += "<" + famille + SUFFIXE_DOCTYPE_RESULTATS + " " + attr("Competition", id_reseau_courant()) +
       " " + attr("Date", texte_competition("date")) + " " +
       attr("Nature", est_par_equipes() ? "ParEquipes" : "Individuelle") + " " +
       attr("Arme", texte_competition("arme")) + " " + attr("Sexe", texte_competition("sexe")) +
       " " + attr("Categorie", minuscules(trim(texte_competition("categorie")))) + "\r\n";
  r += "      " + attr("TitreCourt", texte_competition("titre_reduit")) + " " +
       attr("NoPhase", std::to_string(no_phase())) + " >\r\n";
  r += "  <" + famille + ">\r\n";
  return r;
}

std::string fin_xml_rivirer(const std::string& famille) {
  return "  </" + famille + ">\r\n</" + famille + SUFFIXE_DOCTYPE_RESULTATS + ">\r\n";
}

// The winner is compared by identity with the competitors of the same list. One that matches
// neither is treated as no winner, and the status then depends only on whether a result is
// entered.
std::string statut_match_xml(Alo* liste) {
  Alo* v = nieme(liste, M_VAINQUEUR);
  if (v) {
    if (est_nobody(v)) return "3";
    if (v == nieme(liste, M_TIREUR1)) return "1";
    if (v == nieme(liste, M_TIREUR2)) return "2";
  }
  return nieme(liste, M_RESULTAT1) || nieme(liste, M_RESULTAT2) ? "0" : "i";
}

std::string match_en_xml(const BoutXml& b, const std::string& statut_match) {
  const std::string k1 = AloToTexte(get_prop(b.tireur1, sym_cle())),
                    k2 = AloToTexte(get_prop(b.tireur2, sym_cle()));
  // The returned empty text makes xml_match stop before anything is sent or registered.
  if (k1.empty() || k2.empty()) {
    console("### UnMatchEnFichierXML, " + texte("bad_cle_tir") + " \"" + k1 + "/" + k2 + "\"");
    return std::string();
  }
  // One attribute serves both kinds of bout: the table's name when there is one, otherwise the
  // pool number.
  const std::string poul_tab = b.nom_tableau ? AloToTexte(b.nom_tableau) : std::to_string(b.poule);
  const std::string s1 = texte_statut_resultat(b.resultat1, b.statut1),
                    s2 = texte_statut_resultat(b.resultat2, b.statut2);
  auto cote = [&](int n, Alo* t) {
    return attr("Tireur" + std::to_string(n), AloToTexte(get_prop(t, sym_cle()))) + " " +
           attr("Nom" + std::to_string(n), champ(t, "nom")) + " " +
           attr("Prenom" + std::to_string(n), champ(t, "prenom")) + " " +
           attr("Equipe" + std::to_string(n), champ(t, "equipe")) + " " +
           attr("Affiliation" + std::to_string(n), champ(t, "nation1"));
  };
  // n is the side as the attributes number it, 1 or 2, and n - 1 the index remplacant expects.
  // pos_lampes is where the match list keeps that side's lamps, 11 or 12. Without a substitute the
  // three Remp attributes are still written, but empty.
  auto details = [&](int n, int place, const std::string& statut, Alo* resultat, Alo* cartons,
                     int pos_lampes) {
    Alo* r = b.match ? remplacant(b.match, n - 1) : nullptr;
    const std::string sn = std::to_string(n);
    return attr("Remp" + sn, r ? AloToTexte(get_prop(r, sym_cle())) : "") + " " +
           attr("NomRemp" + sn, r ? champ(r, "nom") : "") + " " +
           attr("PrenomRemp" + sn, r ? champ(r, "prenom") : "") + " " +
           attr("Place" + sn, std::to_string(place)) + " " + attr("Statut" + sn, statut) + " " +
           attr("Score" + sn, std::to_string(valeur_score(resultat))) + " " +
           attr("Cartons" + sn, imprime(cartons)) + " " +
           attr("Lampes" + sn, imprime(nieme(b.liste, pos_lampes)));
  };
  // The sender's address and UDP port (empty while the station has no endpoint open).
  const int port = services_reseau().port_udp();
  std::string r = "    <Match " + attr("IP", services_reseau().premiere_ip_locale()) + " " +
                  attr("Port", port > 0 ? std::to_string(port) : "") + " " +
                  attr("PoulTab", poul_tab) + " " + attr("Numero", entier_ou_vide(b.numero)) + " " +
                  attr("NumAssaut", entier_ou_vide(b.num_assaut)) + " " + attr("Piste", b.piste) +
                  " " + attr("Heure", b.heure) + "\r\n";
  r += "        " + attr("Arbitres", liste_cles(get_prop(b.match, sym("arbitre")))) + " " +
       attr("ArbitresVideo", liste_cles(get_prop(b.match, sym("arbitreVideo")))) + " " +
       attr("ArbitresAssauts", liste_cles(get_prop(b.match, sym("arbitres_assauts")))) + " " +
       attr("StatutMatch", statut_match) + " " + attr("Chrono", b.chrono) + "\r\n";
  r += "        " + cote(1, b.tireur1) + "\r\n";
  r += "        " + details(1, b.place1, s1, b.resultat1, b.cartons1, 11) + "\r\n";
  r += "        " + cote(2, b.tireur2) + "\r\n";
  r += "        " + details(2, b.place2, s2, b.resultat2, b.cartons2, 12) + "\r\n";
  r += "       " + attr("appels_video", imprime(get_prop(b.match, sym("appels_video")))) + "\r\n";
  r += "        " + attr("Priorite", std::to_string(nieme_entier(b.liste, 9))) + " " +
       attr("Acteur", std::to_string(b.acteur)) + " " + attr("Action", b.action) + " " +
       attr("unAGauche", std::to_string(nieme_entier(b.liste, 13))) + " />\r\n";
  return r;
}

std::string xml_match(const BoutXml& b) {
  // Without a match list no winner can be known, so the status is only ever "0" or "i".
  std::string statut = b.liste ? statut_match_xml(b.liste) : std::string("i");
  if (!b.liste) {
    if (b.resultat1 || b.resultat2) statut = "0";
  }
  const std::string element = match_en_xml(b, statut);
  if (element.empty()) return std::string();
  const std::string document = entete_xml_rivirer("Matches") + element + fin_xml_rivirer("Matches");
  ServicesReseau& reseau = services_reseau();
  // This sending takes place whatever the mode; the code after it only files the document for
  // acknowledgement, which is needed for UDP alone.
  reseau.envoyer_resultat_au_principal(document);
  if (!reseau.envoi_resultats_udp()) return document;
  if ((statut == "1" || statut == "2" || statut == "3") && !nieme(b.liste, M_VAINQUEUR) &&
      b.liste) {
    console("ERROR MessagesTermineEnvoyesPpalUDP match dit terminé sans vainqueur");
    return document;
  }
  // Every result, decided or not, waits for its acknowledgement: a result cleared or put
  // back in progress must reach the main computer as surely as a decided one, and it
  // replaces the bout's older document.
  if (b.nom_tableau)
    attendre_accuse_tableau(document, b.nom_tableau, b.numero);
  else
    xml_match_tableau(document, b.poule, b.place1, b.place2);
  return document;
}

// The line-ups go out as one list of two key lists, for example "((1 2 3 ) (4 5 6 ))"; order,
// scores and substitutions are printed as the match holds them.
std::string xml_rencontre(Alo* match, Alo* nom_tableau, int numero) {
  Alo* tireurs = get_prop(match, sym("tireur"));
  std::string e = "\r\n    <Rencontre " + attr("PoulTab", AloToTexte(nom_tableau)) + " " +
                  attr("Numero", std::to_string(numero)) + "\r\n";
  e += "        " +
       attr("ListeTireurs",
            "(" + liste_cles(nieme(tireurs, 0)) + " " + liste_cles(nieme(tireurs, 1)) + ")") +
       " " + attr("Ordre_des_matches", imprime(get_prop(match, sym("ordre_des_matches")))) + "\r\n";
  e += "        " + attr("Scores", imprime(get_prop(match, sym("scores")))) + " " +
       attr("Remplacement", imprime(get_prop(match, sym("remplacement")))) + "\r\n";
  e += " " + attr("Arbitre", liste_cles(get_prop(match, sym("arbitre")))) + " " +
       attr("ArbitreVideo", liste_cles(get_prop(match, sym("arbitreVideo")))) + " " +
       attr("Arbitres_assauts", liste_cles(get_prop(match, sym("arbitres_assauts")))) + ">\r\n";
  e += "    </Rencontre>\r\n";
  const std::string document =
      entete_xml_rivirer("Rencontres") + e + fin_xml_rivirer("Rencontres") + "\r\n";
  services_reseau().envoyer_resultat_au_principal(document);
  return document;
}

// ---- the register ----

Symbole* cle_places(int a, int b) {
  // Putting the higher place first makes the key independent of the order of the arguments: 2, 5
  // and 5, 2 both give 5-2.
  const int h = a > b ? a : b, l = a > b ? b : a;
  return StrToSym(std::to_string(h) + "-" + std::to_string(l));
}

Alo* registre_non_acquittes() { return registre; }

// Clears only the register; the documents in the network service's waiting list are not touched
// here.
void vider_registre_non_acquittes() {
  if (registre) dereferencer(registre);
  registre = nullptr;
}

// The leading symbol numero keeps the list from ever being empty, so nconc can extend it in place
// without storing the property again. Noting 3, then 7, then 3 again gives (numero 3 7).
void noter_non_acquitte(Alo* k, Alo* entree) {
  if (!registre) {
    registre = creer_objet();
    incr_compte(registre);
  }
  Alo* l = get_prop(registre, k);
  if (!l) {
    put_prop(registre, liste2(sym("numero"), entree), k);
    return;
  }
  if (!member(entree, cdr(l))) nconc(l, liste1(entree));
}

// Entries are compared by value and the list is rebuilt without the match: (numero 3 7) less 3
// gives (numero 7). Taking out the last entry leaves (numero), which est_non_acquitte reads as
// nothing waiting.
void oter_non_acquitte_registre(Alo* k, Alo* entree) {
  Alo* l = get_prop(registre, k);
  if (!member(entree, cdr(l))) return;
  std::vector<Alo*> restes;
  for (Alo* c = l; consp(c); c = cdr(c))
    if (!egal_alo(car(c), entree)) restes.push_back(car(c));
  put_prop(registre, TListToListe(restes), k);
}

bool est_non_acquitte(Alo* k, Alo* entree) {
  return member(entree, cdr(get_prop(registre, k))) != nullptr;
}

// The older document is taken out before the new one is added. Both carry the same table and match
// number, so the opposite order could remove the new one as well.
void attendre_accuse_tableau(const std::string& document, Alo* nom, int numero) {
  noter_non_acquitte(nom, IntToEnt(numero));
  services_reseau().oter_non_acquitte(AloToTexte(nom), numero);
  services_reseau().ajouter_non_acquitte(document);
}

// Undoes attendre_accuse_tableau in both stores; clearing only one would leave a document waiting
// with no entry, or an entry with no document.
void xml_numero(Alo* nom, int numero) {
  oter_non_acquitte_registre(nom, IntToEnt(numero));
  services_reseau().oter_non_acquitte(AloToTexte(nom), numero);
}

// Files a pool bout, under the pool number and the pair of places, with the same removal before
// addition as for a table match.
void xml_match_tableau(const std::string& document, int poule, int a, int b) {
  noter_non_acquitte(cle_poule(poule), cle_places(a, b));
  services_reseau().oter_non_acquitte_places(0, poule, a, b);
  services_reseau().ajouter_non_acquitte(document);
}

void xml_match_poule(int poule, int a, int b) {
  oter_non_acquitte_registre(cle_poule(poule), cle_places(a, b));
  services_reseau().oter_non_acquitte_places(0, poule, a, b);
}

bool test_code_poule(int poule, int a, int b) {
  return est_non_acquitte(cle_poule(poule), cle_places(a, b));
}

}  // namespace valdore
