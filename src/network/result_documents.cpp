/*
 * Turns the XML text of a result into C++ values in two ways. The scans search the raw text for
 * one attribute or tag without parsing it, which is how the queues learn which bout a text is
 * about. The full reader parses the text, derives the element kind from the document type and
 * keeps the elements of that kind. A match element can then go to lire_champs_match_xml, but only
 * while its DocumentResultats lives, because the elements belong to it. The last functions find or
 * make the folder where result files are put.
 */
#include "network/result_documents.h"

#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/code_page.h"
#include "platform/os.h"

#include <algorithm>
#include <cctype>

namespace valdore {

namespace {

// Reads the integer at the head of the text and ignores what follows: "12abc" gives 12 and "-7"
// gives -7. An empty or non-numeric text gives 0, so a missing attribute cannot be told from a
// zero.
int entier_en_tete(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negatif = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negatif = t[i++] == '-';
  long n = 0;
  // The bound is tested before each digit goes in, so the result never passes 999999999 and fits
  // an int. Further digits are ignored.
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && n < 100000000; ++i)
    n = n * 10 + (t[i] - '0');
  return static_cast<int>(negatif ? -n : n);
}

// The value parsed from the text, owned by the caller (nil when it does not parse).
Alo* valeur_lue(const std::string& t) {
  if (t.empty()) return nullptr;
  Alo* v = StrToAloSur(t);
  // Takes the count that ~ChampsMatch later gives back through dereferencer.
  if (v) incr_compte(v);
  return v;
}

std::string texte_element(Alo* e, const char* nom) { return get_prop_texte(e, StrToSym(nom)); }

}  // namespace

// Compares lower-case text on both sides and needs an exact family plus suffix: "TireursEscrime"
// becomes "tireursescrime" and gives "tireur".
std::string element_du_doctype(const std::string& doctype) {
  const std::string d = minuscules(doctype);
  static const char* const familles[][2] = {
      {"matches", "match"},  {"rencontres", "rencontre"}, {"tireurs", "tireur"},
      {"equipes", "equipe"}, {"clubs", "club"},           {"ligues", "ligue"},
      {"nations", "nation"}, {"arbitres", "arbitre"},     {"assistants", "assistant"}};
  static const std::string suffixes[] = {minuscules(SUFFIXE_DOCTYPE_RESULTATS), "escrime",
                                         "rivirer"};
  for (const auto& f : familles)
    for (const std::string& s : suffixes)
      if (d == std::string(f[0]) + s) return f[1];
  return "";
}

std::string attribut_document(const std::string& document, const std::string& nom) {
  // The leading blank makes the name match whole, so a search for Numero does not stop inside a
  // longer name that ends the same way. The case must agree too.
  const std::string motif = " " + nom + "=\"";
  const size_t p = document.find(motif);
  if (p == std::string::npos) return "";
  const size_t debut = p + motif.size();
  const size_t fin = document.find('"', debut);
  // Without a closing quote the value runs to the end of the text.
  const std::string brut =
      document.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
  return brut.find('&') == std::string::npos ? brut : decoder_entites_xml(brut);
}

bool un_seul_match(const std::string& document) {
  // The blank in the pattern keeps longer tag names that begin with Match, such as a root named
  // after its document type, from being counted.
  const size_t p = document.find("<Match ");
  return p != std::string::npos && document.find("<Match ", p + 1) == std::string::npos;
}

std::string inserer_no_resu(const std::string& document, const std::string& valeur) {
  const size_t p = document.find("<Match ");
  if (p == std::string::npos) return document;
  std::string r = document;
  // The 7 is the length of the pattern, so the new attribute goes before the existing ones. Its
  // closing blank separates it from the next, and traiter_accuse relies on exactly this form to
  // take it out again.
  r.insert(p + 7, "NoResu=\"" + valeur + "\" ");
  return r;
}

// A PoulTab made of digits means a pool bout, known by its places: PoulTab 3 with places 5 and 2
// gives "P3:2-5". Another single match gives "T" and a team match "R", each followed by PoulTab,
// Numero and NumAssaut.
std::string cle_bout_document(const std::string& d) {
  const bool un = un_seul_match(d);
  if (!un && d.find("<Rencontre ") == std::string::npos) return "";
  const std::string pt = attribut_document(d, "PoulTab");
  if (un && !pt.empty() && pt.find_first_not_of("0123456789") == std::string::npos) {
    std::string a = attribut_document(d, "Place1"), b = attribut_document(d, "Place2");
    // The places are compared as text, so "10" comes before "9". That is enough here, because the
    // pair only has to come out the same whichever way round it was written.
    if (b < a) std::swap(a, b);
    return "P" + pt + ":" + a + "-" + b;
  }
  return (un ? "T" : "R") + pt + ":" + attribut_document(d, "Numero") + ":" +
         attribut_document(d, "NumAssaut");
}

bool match_non_fini(const std::string& document) {
  // A document with several matches is never reported as unfinished, whatever their states, so the
  // purges keep it.
  if (!un_seul_match(document)) return false;
  const std::string s = attribut_document(document, "StatutMatch");
  return s == "0" || s == "i";
}

DocumentResultats::~DocumentResultats() { dereferencer(contenu); }

void lire_document_resultats(const std::string& texte, DocumentResultats& d) {
  TMemoryFile f(NOM_SOURCE_TEXTE);
  std::vector<std::string> lignes;
  size_t debut = 0;
  // The test includes the end position, so an empty text still gives one empty line and a final
  // line end gives an empty last line.
  while (debut <= texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    std::string l = texte.substr(debut, fin - debut);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lignes.push_back(std::move(l));
    debut = fin + 1;
  }
  f.lignes = std::move(lignes);
  Symbole* doctype = nullptr;
  Symbole* racine = nullptr;
  // The document type decides the element kind: read it first with every kind wanted,
  // then keep the elements of the chosen one.
  Alo* voulus = nullptr;
  for (const char* g : {"assistant", "arbitre", "nation", "ligue", "club", "equipe", "tireur",
                        "rencontre", "match"})
    voulus = cons(StrToSym(g), voulus);
  Alo* contenu = nullptr;
  try {
    contenu = lire_document_xml(f, StrToSym("racine"), voulus, false, &racine, &doctype);
  } catch (const erreur_gene& e) {
    // The list of wanted kinds is needed only during the parse, so its cells are freed on the
    // error path as well as after a normal return.
    liberer_cellules(voulus);
    const std::string m = e.message();
    throw erreur_gene(commence_par(m, "XML ERROR") ? m : "XML ERROR : " + m);
  }
  liberer_cellules(voulus);
  if (contenu) incr_compte(contenu);
  // Stored before the checks below that can throw, so the destructor of d releases the content
  // whichever of them fails.
  d.contenu = contenu;
  if (!doctype) throw erreur_gene("XML ERROR");
  d.doctype = minuscules(AloToTexte(doctype));
  d.genre = element_du_doctype(d.doctype);
  if (d.genre.empty()) throw erreur_gene(valdore::texte("doctype_incorrect"));
  Alo* r = car(get_prop(contenu, StrToSym("racine")));
  d.competition = minuscules(texte_element(r, "competition"));
  d.no_phase = entier_en_tete(texte_element(r, "nophase"));
  // The reversal restores document order. Only the cells of the reversed list are freed
  // afterwards; the elements themselves stay held by contenu.
  Alo* l = reverse(get_prop(contenu, StrToSym(d.genre)));
  for (Alo* c = l; consp(c); c = cdr(c)) d.elements.push_back(car(c));
  liberer_cellules(l);
}

// Gives back the counts taken by valeur_lue. A new parsed field must be added to this list as
// well, or its value is never released.
ChampsMatch::~ChampsMatch() {
  for (Alo** v :
       {&arbitres, &arbitres_assauts, &arbitres_video, &cartons1, &cartons2, &lampes1, &lampes2})
    dereferencer(*v);
}

// Expects a fresh ChampsMatch: the parsed pointers are overwritten without releasing earlier
// values.
void lire_champs_match_xml(Alo* e, ChampsMatch& c, int& nb_finis) {
  c.place1 = entier_en_tete(texte_element(e, "place1"));
  c.place2 = entier_en_tete(texte_element(e, "place2"));
  c.score1 = entier_en_tete(texte_element(e, "score1"));
  c.score2 = entier_en_tete(texte_element(e, "score2"));
  c.un_a_gauche = entier_en_tete(texte_element(e, "unagauche"));
  c.priorite = entier_en_tete(texte_element(e, "priorite"));
  c.tireur1 = texte_element(e, "tireur1");
  c.tireur2 = texte_element(e, "tireur2");
  c.nom1 = texte_element(e, "nom1");
  c.nom2 = texte_element(e, "nom2");
  c.prenom1 = texte_element(e, "prenom1");
  c.prenom2 = texte_element(e, "prenom2");
  c.chrono = texte_element(e, "chrono");
  c.statut1 = texte_element(e, "statut1");
  c.statut2 = texte_element(e, "statut2");
  c.arbitres = valeur_lue(texte_element(e, "arbitres"));
  c.arbitres_assauts = valeur_lue(texte_element(e, "arbitresassauts"));
  c.arbitres_video = valeur_lue(texte_element(e, "arbitresvideo"));
  c.cartons1 = valeur_lue(texte_element(e, "cartons1"));
  c.cartons2 = valeur_lue(texte_element(e, "cartons2"));
  c.lampes1 = valeur_lue(texte_element(e, "lampes1"));
  c.lampes2 = valeur_lue(texte_element(e, "lampes2"));
  c.statut_match = minuscules(texte_element(e, "statutmatch"));
  // The overall state only fills in fencer states that are missing: "1" gives "v" and "d", "2"
  // gives "d" and "v". A state written in the element wins.
  if (c.statut_match == "1" || c.statut_match == "2") {
    const bool un = c.statut_match == "1";
    if (c.statut1.empty()) c.statut1 = un ? "v" : "d";
    if (c.statut2.empty()) c.statut2 = un ? "d" : "v";
  }
  // Both fencers need a state other than "c". With StatutMatch "1" and no fencer states, the step
  // above supplies both and the bout counts as finished.
  c.fini = !c.statut1.empty() && !c.statut2.empty() && c.statut1 != "c" && c.statut2 != "c";
  if (c.fini) ++nb_finis;
}

std::vector<std::string> dossiers_resultats(const std::string& dossier_competition) {
  std::vector<std::string> r;
  for (const std::string& n : lister_dossiers(dossier_competition, "resultats"))
    r.push_back(dossier_competition + "/" + n);
  return r;
}

std::string dossier_depot_resultats(const std::string& dossier_competition) {
  const std::vector<std::string> existants = dossiers_resultats(dossier_competition);
  if (!existants.empty()) return existants.front();
  const std::string d = dossier_competition + "/Resultats";
  creer_dossier(d);
  // Success is judged by looking for the folder, not by a result of the creation call.
  return dossier_existe(d) ? d : std::string();
}

}  // namespace valdore
