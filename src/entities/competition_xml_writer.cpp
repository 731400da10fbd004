/*
 * Builds the XML text of the current competition and writes it to a file. ecrire_xml_competition
 * settles the path with the user, ecrire_xml_competition_vers turns errors into a status and a
 * remembered reason, and document_xml_competition assembles the whole text in memory. Objects
 * become elements through maps, strings of "property,attribute,type;" triples that the carte_
 * functions compose and EcrireObjetXML walks. While the text is built, the id of the competition
 * and the ranks of the entities are changed in place, so GardeEcriture must exist before the first
 * change. An empty prefix means a complete document with phases; any other prefix gives a base
 * document without them.
 */
#include "entities/competition_xml_writer.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "entities/entity_table.h"
#include "entities/team_checks.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "services/pool_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace valdore {

namespace {

const char* const FIN = "\r\n";

// Set by ecrire_xml_competition_vers once the text is built, then read by ecrire_xml_competition
// for its closing message. In a team competition it counts teams, not fencers.
int& nombre_ecrits() {
  static int n = 0;
  return n;
}

// One failure flag per format, so that a good write in one format does not clear a failure still
// standing in the other.
bool& drapeau_erreur(bool avant_2019) {
  static bool e2019 = false, avant = false;
  return avant_2019 ? avant : e2019;
}

// Puts back the competition's id, the export flag and the marks on every way out.
class GardeEcriture {
 public:
  // The old export flag is read in the initializer, before the body replaces it; swapping the two
  // would lose the value to put back.
  explicit GardeEcriture(bool drapeau_export) : ancien_export_(export_xml()) {
    Alo* c = competition_courante();
    id_ = get_prop(c, sym("id"));
    // Holds a count on the id while document_xml_competition may put another one in its place; the
    // destructor gives the count back after the id is on the competition again.
    if (id_) incr_compte(id_);
    fixer_export_xml(drapeau_export);
  }
  // Runs on a normal return and when an error crosses document_xml_competition. The error is
  // caught here because an exception leaving a destructor would end the program.
  ~GardeEcriture() {
    try {
      remettre_id();
      dereferencer(id_);
      fixer_export_xml(ancien_export_);
      services_poules().raz_rangs_entites();
      services_poules().raz_c5();
    } catch (const erreur_gene& e) {
      noter_exception_avalee("GardeEcriture: " + e.message());
    }
  }
  // Called twice in a normal run: by document_xml_competition once the root element is written,
  // and again by the destructor, which covers an error raised before that point. The second call
  // puts the same value.
  void remettre_id() { put_prop(competition_courante(), id_, sym("id")); }
  GardeEcriture(const GardeEcriture&) = delete;
  GardeEcriture& operator=(const GardeEcriture&) = delete;

 private:
  Alo* id_ = nullptr;
  bool ancien_export_;
};

// Appends to sortie without emptying it. verifier_equipe hands the members over as a list whose
// cells are released here; the entities themselves stay and remain valid in the vector.
void ajouter_membres(Alo* equipe, std::vector<Alo*>& sortie, bool presents) {
  int d = 0, f = 0, h = 0;
  Alo* membres = nullptr;
  verifier_equipe(equipe, true, false, d, f, h, membres, 0);
  for (Alo* l = membres; consp(l); l = cdr(l))
    if (!presents || get_prop(car(l), sym("presence")) == sym("present")) sortie.push_back(car(l));
  liberer_cellules(membres);
}

// Copies the pointers only; the cells still belong to the caller, who may release them once the
// vector is made. A null list gives an empty vector.
std::vector<Alo*> vecteur(Alo* l) {
  std::vector<Alo*> v;
  for (; consp(l); l = cdr(l)) v.push_back(car(l));
  return v;
}

}  // namespace

bool erreur_export_xml(bool avant_2019) { return drapeau_erreur(avant_2019); }

// Accepts a value or a list, of which only the first element counts. The symbols a and abandon
// both give abandon; anything unknown, or not a symbol, gives null, which est_retrait treats as no
// withdrawal.
Alo* retrait_de_lettre(Alo* v) {
  if (consp(v)) v = car(v);
  if (!est_symbole(v)) return nullptr;
  const std::string t = AloToStr(v);
  if (t == "a" || t == "abandon") return sym("abandon");
  if (t == "f" || t == "forfait") return sym("forfait");
  if (t == "z" || t == "exclusion") return sym("exclusion");
  return nullptr;
}

// ---- writing rules ----

std::string echapper_xml(const std::string& texte) {
  // Uses the same encoding as the one declared in the document's header, so that the escaping and
  // the declaration agree.
  return echapper_balisage(texte, codage_pour_xml());
}

// The trailing space separates this attribute from the next, so calls can simply be joined: Nom
// and X give Nom="X" followed by a space. An empty value still gives an attribute.
std::string ecrire_attribut_xml_toujours(const std::string& nom, const std::string& valeur) {
  return nom + "=\"" + echapper_xml(valeur) + "\" ";
}

std::string ecrire_attribut_xml(const std::string& nom, const std::string& valeur) {
  return valeur.empty() ? std::string() : ecrire_attribut_xml_toujours(nom, valeur);
}

// Gives day.month.year with two-digit day and month: day 5, month 3, year 2019 becomes 05.03.2019.
// A value that is not a date, or has a field out of range, gives an empty text, and the attribute
// is then left out.
std::string date_xml(Alo* v) {
  if (!est_date(v)) return std::string();
  const Date* d = static_cast<const Date*>(v);
  if (d->jour < 1 || d->jour > 31 || d->mois < 1 || d->mois > 12 || d->annee < 1901 ||
      d->annee > 2099)
    return std::string();
  auto deux = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return deux(d->jour) + "." + deux(d->mois) + "." + std::to_string(d->annee);
}

bool est_retrait(Alo* st) {
  return st == sym("abandon") || st == sym("forfait") || st == sym("exclusion");
}

// An abandonment splits in two: MED when the medical property is oui, DNF otherwise. A null or
// other status gives an empty text.
std::string texte_statut_retrait(Alo* e, Alo* st) {
  if (st == sym("abandon")) return get_prop(e, sym("medical")) == sym("oui") ? "MED" : "DNF";
  if (st == sym("forfait")) return "DNS";
  if (st == sym("exclusion")) return "EXC";
  return std::string();
}

// The afe_ici property is consulted only when the status itself is not a withdrawal, so a recorded
// status wins.
std::string texte_statut_xml(Alo* e, bool& ilya_rang) {
  Alo* st = get_prop(e, sym("status"));
  if (!est_retrait(st)) st = retrait_de_lettre(get_prop(e, sym("afe_ici")));
  const std::string t = texte_statut_retrait(e, st);
  // DNS and EXC lose the rank in every case; DNF and MED keep it only when match_tirable answers
  // true. No status at all gives an empty text and keeps the rank.
  ilya_rang = !(t == "DNS" || t == "EXC" ||
                ((t == "DNF" || t == "MED") && !services_tableaux().match_tirable(e)));
  return t;
}

// Writes one line: ouverture, the attributes in the order of the map, then fermeture. The caller
// decides through fermeture whether the element is closed at once or stays open for children.
void EcrireObjetXML(Alo* objet, bool base_tous, std::string& sortie, const std::string& ouverture,
                    const std::string& fermeture, const std::string& carte, bool avec_statut,
                    bool avant_2019) {
  // The status is worked out only for competitors, in the 2019 format and outside an all-entities
  // base; the branches below depend on this to choose between computed and stored values.
  const bool calcul = avec_statut && !base_tous && !avant_2019;
  bool ilya_rang = true;
  std::string statut;
  if (calcul) {
    statut = texte_statut_xml(objet, ilya_rang);
    if (!statut.empty())
      tracer_dvpt("EcrireObjetXML, statut " + statut + " " + AloToTexte(objet) +
                  " ilya_rang=" + (ilya_rang ? "1" : "0"));
  }
  // In the older format only an exclusion removes the rank; the other withdrawals keep theirs.
  if (avant_2019 && get_prop(objet, sym("status")) == sym("exclusion")) ilya_rang = false;
  sortie += ouverture;
  sortie += ' ';
  size_t debut = 0;
  // Cuts the map at each semicolon. For "nation1,Nation,chaine" the commas are at 7 and 14, giving
  // property nation1, attribute Nation and type chaine. A last triple without a semicolon is read
  // to the end.
  while (debut < carte.size()) {
    size_t fin = carte.find(';', debut);
    if (fin == std::string::npos) fin = carte.size();
    const std::string triple = carte.substr(debut, fin - debut);
    debut = fin + 1;
    // Without any comma, v1 + 1 wraps round to 0 and the second search finds nothing either, so
    // the piece is skipped.
    const size_t v1 = triple.find(','), v2 = triple.find(',', v1 + 1);
    if (v1 == std::string::npos || v2 == std::string::npos) continue;
    // Property names are lowered before the lookup, so Nom in a map reads the property nom, while
    // the attribute keeps its capitals. The special cases below therefore compare with lower-case
    // names.
    const std::string prop = minuscules(triple.substr(0, v1));
    const std::string attr = triple.substr(v1 + 1, v2 - v1 - 1);
    const std::string type = triple.substr(v2 + 1);
    Symbole* cle = sym(prop.c_str());
    Alo* v = nullptr;
    // In the 2019 format a status that was not computed leaves v null, so no Statut attribute is
    // written even if the object has a stored status.
    if (prop == "status") {
      if (calcul)
        v = statut.empty() ? nullptr : StrToChaine(statut);
      else if (avant_2019)
        v = get_prop(objet, cle);
    } else if (prop == "rang") {
      // An all-entities base writes the serie property under the attribute that otherwise carries
      // the rank.
      if (ilya_rang) v = get_prop(objet, base_tous ? sym("serie") : cle);
    } else {
      v = get_prop(objet, cle);
    }
    // Of a list only the first element is written; a null value, or a list starting with null,
    // gives no attribute.
    if (consp(v)) v = car(v);
    if (!v) continue;
    std::string texte;
    if (type == "chaine") {
      texte = AloToTexte(v);
    } else if (type == "lettre") {
      // This type normally keeps the first character in upper case: "fleuret" gives F. The cases
      // below keep longer values whole; without the one for a computed status, DNF would be cut to
      // D.
      const std::string d = AloToTexte(v);
      if (prop == "sexe" && v == sym("mixte"))
        texte = "Mixte";
      else if (prop == "categorie" && est_chaine(v))
        texte = d;
      else if (prop == "status" && calcul)
        texte = d;
      else if (!d.empty())
        texte = majuscules(d.substr(0, 1));
    } else if (type == "date" || type == "Date") {
      // A value of another kind raises an error instead of being left out, whereas a real date out
      // of range merely loses its attribute.
      if (!est_date(v))
        lever_erreur(
            std::string("format XML demand\xE9 date, format valeur ") + nom_genre(v->genre()),
            false);
      texte = date_xml(v);
    } else {
      // Reached only when the object has a value for the property, so a wrong type in a map goes
      // unnoticed until such an object is written.
      lever_erreur("format XML inconnu", false);
    }
    if (!texte.empty()) sortie += ecrire_attribut_xml_toujours(attr, texte);
  }
  sortie += fermeture;
  sortie += FIN;
}

// ---- maps ----

std::string carte_competition_xml(bool etendu, bool avant_2019) {
  // The version entry exists only in the 2019 format; document_xml_competition puts the property
  // on the competition before using this map.
  std::string c = avant_2019 ? "" : "versionxml,Version,chaine;";
  c += "Championnat,Championnat,chaine;ID,ID,chaine;Annee,Annee,chaine;Arme,Arme,lettre;Sexe,Sexe,"
       "lettre;"
       "domaine_compe,Domaine,lettre;Federation,Federation,chaine;Organisateur,Organisateur,chaine;"
       "Categorie,Categorie,lettre;Date,Date,Date;titre_reduit,TitreCourt,chaine;titre_ligne,"
       "TitreLong,chaine;";
  if (etendu) c += "URLorganisateur,URLorganisateur,chaine;lieu,Lieu,chaine;";
  return c;
}

namespace {
// Shared by the fencer and member maps. Each piece of a map ends with a semicolon, so that another
// can be appended without two triples running together.
const char* const TIREUR_COMMUN =
    "Nom,Nom,chaine;Prenom,Prenom,chaine;date_nais,DateNaissance,date;Sexe,Sexe,lettre;"
    "Lateralite,Lateralite,lettre;nation1,Nation,chaine;ligue1,Ligue,chaine;Club1,Club,chaine;"
    "licence_fie,Licence,chaine;";

// Chooses what the ID attribute holds: cle in extended or older documents, id in the plain 2019
// one. ref_xml makes the same choice, and the two must change together.
std::string tireur_premier(bool etendu, bool avant_2019) {
  if (avant_2019)
    return std::string("cle,ID,chaine;") + TIREUR_COMMUN +
           (etendu ? "licence,LicenceNat,chaine;" : "");
  return etendu ? std::string("cle,ID,chaine;") + TIREUR_COMMUN + "licence,LicenceNat,chaine;"
                : std::string("ID,ID,chaine;") + TIREUR_COMMUN;
}
}  // namespace

// When ID holds cle, an extended document also carries the id property as IdOrigine, except in a
// 2019 all-entities base. The older format ignores base_tous.
std::string carte_tireur_xml(bool etendu, bool base_tous, bool avant_2019) {
  std::string c = tireur_premier(etendu, avant_2019);
  if (avant_2019) {
    if (etendu) c += "dossard,dossard,chaine;id,IdOrigine,chaine;";
    return c + "rang,Classement,chaine;status,Statut,lettre;";
  }
  if (etendu || base_tous) c += "dossard,dossard,chaine;";
  if (etendu && !base_tous) c += "id,IdOrigine,chaine;";
  c += "rang,Classement,chaine;status,Statut,lettre;";
  if (base_tous) c += "Points,Points,chaine;";
  return c;
}

// A member gets its team, rank, status and points only in a 2019 all-entities base; elsewhere
// these attributes are left out.
std::string carte_membre_xml(bool etendu, bool base_tous, bool avant_2019) {
  if (avant_2019) {
    std::string c = std::string("cle,ID,chaine;") + TIREUR_COMMUN;
    if (etendu) c += "licence,LicenceNat,chaine;dossard,dossard,chaine;id,IdOrigine,chaine;";
    return c;
  }
  std::string c = tireur_premier(etendu, false);
  if (etendu || base_tous) c += "dossard,dossard,chaine;";
  if (etendu && !base_tous) c += "id,IdOrigine,chaine;";
  if (base_tous)
    c += "equipe,Equipe,chaine;rang,Classement,chaine;status,Statut,lettre;Points,Points,chaine;";
  return c;
}

// The name is missing only from the plain older format. As with fencers, base_tous has no effect
// before 2019.
std::string carte_equipe_xml(bool etendu, bool base_tous, bool avant_2019) {
  const std::string fin =
      "nation1,Nation,chaine;ligue1,Ligue,chaine;Club1,Club,chaine;rang,Classement,chaine;status,"
      "Statut,lettre;";
  if (avant_2019)
    return std::string("cle,ID,chaine;") + (etendu ? "Nom,Nom,chaine;id,IdOrigine,chaine;" : "") +
           fin;
  std::string c = etendu ? "cle,ID,chaine;Nom,Nom,chaine;" : "ID,ID,chaine;Nom,Nom,chaine;";
  if (etendu && !base_tous) c += "id,IdOrigine,chaine;";
  c += fin;
  if (base_tous) c += "Points,Points,chaine;";
  return c;
}

// The category has type chaine here and is written whole, unlike the competition's own category,
// which is of type lettre.
std::string carte_arbitre_xml(bool etendu, bool base_tous, bool avant_2019) {
  const std::string reste =
      "Nom,Nom,chaine;Prenom,Prenom,chaine;date_nais,DateNaissance,date;Sexe,Sexe,lettre;nation1,"
      "Nation,chaine;"
      "ligue1,Ligue,chaine;Club1,Club,chaine;categorie,Categorie,chaine;licence_fie,Licence,"
      "chaine;";
  std::string c = (etendu || avant_2019 ? "cle,ID,chaine;" : "ID,ID,chaine;") + reste;
  if (etendu && (avant_2019 || !base_tous)) c += "id,IdOrigine,chaine;";
  return c;
}

// Gives the text by which other elements point to an entity; it must equal the ID attribute that
// the maps write for the same format.
std::string ref_xml(Alo* e, bool etendu, bool avant_2019) {
  return AloToTexte(get_prop(e, (etendu || avant_2019) ? sym_cle() : sym("id")));
}

std::string element_competiteur_xml() { return est_par_equipes() ? "Equipe" : "Tireur"; }

// Returns a new list that the caller must release; the one received is left untouched. Names are
// compared by their bytes, then first names, and full ties keep their incoming order.
Alo* trier_nom_prenom(Alo* entites) {
  std::vector<Alo*> v = vecteur(entites);
  std::stable_sort(v.begin(), v.end(), [](Alo* a, Alo* b) {
    const std::string na = get_prop_texte(a, sym_nom()), nb = get_prop_texte(b, sym_nom());
    if (na != nb) return na < nb;
    return get_prop_texte(a, sym("prenom")) < get_prop_texte(b, sym("prenom"));
  });
  Alo* r = nullptr;
  // cons adds at the front, so walking the vector backwards gives the list in ascending order.
  for (auto it = v.rbegin(); it != v.rend(); ++it) r = cons(*it, r);
  return r;
}

// ---- the document ----

Alo* lignes_classement_xml(const OptionsXml& o, const std::string& nom) {
  return o.lire_classement ? o.lire_classement(nom) : services_poules().get_fic_clas(nom + ".txt");
}

std::string document_xml_competition(const OptionsXml& o, const EcrivainPhases& phases,
                                     int& nombre) {
  nombre = 0;
  const bool complete = o.prefixe.empty();
  const bool etendu = o.etendu;
  // The older format exists only for complete documents: with a prefix the option is ignored.
  // ecrire_xml_competition_vers repeats this test to pick the matching failure flag.
  const bool avant = o.avant_2019 && complete;
  Alo* c = competition_courante();
  if (!c) lever_erreur("XML : pas de competition", false);
  // Must come before the id is replaced below, since the guard remembers the id it finds when it
  // is made.
  GardeEcriture garde(!etendu);
  Alo* ensemble = o.ensemble ? o.ensemble : sym("tous");
  const std::string id_compe = o.id_multi.empty() ? get_prop_texte(c, sym("id")) : o.id_multi;
  if (!o.id_multi.empty()) put_prop(c, StrToChaine(o.id_multi), sym("id"));

  if (!avant) put_prop(c, StrToChaine("3.3"), sym("versionxml"));

  // Ranks from the general ranking (an all-entities base keeps the series instead; a given
  // list keeps the ranks its caller set).
  const bool liste_donnee = consp(ensemble);
  // Old ranks are cleared first, then each row of the general ranking gives its rank to its
  // entity. Rows that hold no object in the entity's place are skipped.
  if (!o.base_tous && !liste_donnee) {
    services_poules().raz_rangs_entites();
    for (Alo* l = lignes_classement_xml(o, "clas_gene"); consp(l); l = cdr(l)) {
      Alo* ligne = car(l);
      Alo* e = nieme(ligne, 2);
      if (est_objet(e)) put_prop(e, nieme(ligne, 1), sym("rang"));
    }
  }
  marquer_dans_compe();

  Symbole* classe = table_competiteurs();
  Alo* choisis = nullptr;
  // A given list is copied because the cells of choisis are released further down; without the
  // copy the caller's list would be destroyed.
  if (liste_donnee)
    choisis = copylist(ensemble);
  else if (ensemble == sym("present"))
    choisis = presents_de_competition(classe, id_compe);
  else
    choisis = entites_de_competition(classe, id_compe);
  // Sorting makes a second list, so the first one's cells are released before the pointer is
  // replaced. A given list skips this and keeps its caller's order.
  if (!liste_donnee) {
    Alo* t = trier_nom_prenom(choisis);
    liberer_cellules(choisis);
    choisis = t;
  }
  std::vector<Alo*> entites = vecteur(choisis);
  liberer_cellules(choisis);

  // A complete document also keeps a withdrawn entity that is marked present, while a base drops
  // every withdrawn one. Someone with status forfait, present but without dans_compe, is thus in
  // the first and not in the second.
  auto garde_filtre = [&](Alo* e) {
    if (o.base_tous) return true;
    const bool dans = get_prop(e, sym("dans_compe")) != nullptr;
    Alo* st = get_prop(e, sym("status"));
    if (!complete) return dans && !est_retrait(st);
    return dans || (est_retrait(st) && get_prop(e, sym("presence")) == sym("present"));
  };
  // A given list is written as it stands.
  std::vector<Alo*> filtres;
  for (Alo* e : entites)
    if (liste_donnee || garde_filtre(e)) filtres.push_back(e);

  const std::string racine =
      o.prefixe + (est_par_equipes() ? "CompetitionParEquipes" : "CompetitionIndividuelle");
  const std::string nom_couche = avant
                                     ? (etendu ? "Extended XML before 2019" : "XML FIE before 2019")
                                     : (etendu ? "Extended XML 2019" : "XML FIE 2019");
  const std::string ident = contexte_logs().nom_version_programme;
  std::string r;
  // Only spares reallocations and is no limit: 100 competitors reserve 4096 + 51200 = 55296 bytes.
  r.reserve(4096 + 512 * filtres.size());
  r += "<?xml version=\"1.0\" encoding=\"" + codage_pour_xml() + "\" ?>" + FIN;
  r += "<!DOCTYPE " + racine + ">" + FIN;
  r += "<!-- Generated by " + ident + " - " + nom_couche + " -->" + FIN;
  // The closing text is a bare ">", so the root stays open until the last line of the document
  // closes it.
  EcrireObjetXML(c, o.base_tous, r, "<" + racine, ">", carte_competition_xml(etendu, avant), false,
                 avant);
  // A replacement id is wanted in the root element only; what follows, the phases included, sees
  // the competition's own id again.
  garde.remettre_id();

  const bool equipes = est_par_equipes();
  const std::string carte_t = carte_tireur_xml(etendu, o.base_tous, avant);
  const std::string carte_m = carte_membre_xml(etendu, o.base_tous, avant);
  const std::string carte_e = carte_equipe_xml(etendu, o.base_tous, avant);
  // A function because the referees come at different places: after the competitors in complete
  // and individual documents, between fencers and teams in a team base. With a given list in a
  // base, the Arbitres element is written empty.
  auto arbitres = [&] {
    if (!o.avec_arbitres) return;
    Alo* liste = nullptr;
    if (complete)
      liste = services_arbitres().activite_arbitres(0, 0);
    else if (liste_donnee)
      liste = nullptr;
    else if (ensemble == sym("present"))
      liste = entites_presentes(sym("arbitre"));
    else
      liste = liste_entites(sym("arbitre"));
    Alo* tries = trier_nom_prenom(liste);
    liberer_cellules(liste);
    r += std::string("  <Arbitres>") + FIN;
    const std::string carte_a = carte_arbitre_xml(etendu, o.base_tous, avant);
    for (Alo* l = tries; consp(l); l = cdr(l))
      EcrireObjetXML(car(l), o.base_tous, r, "    <Arbitre", "/>", carte_a, false, avant);
    liberer_cellules(tries);
    r += std::string("  </Arbitres>") + FIN;
    services_arbitres().marquer_arbitres(-1);
  };
  if (!equipes) {
    r += std::string("  <Tireurs>") + FIN;
    for (Alo* e : filtres)
      EcrireObjetXML(e, o.base_tous, r, "    <Tireur", "/>", carte_t, true, avant);
    r += std::string("  </Tireurs>") + FIN;
    nombre = static_cast<int>(filtres.size());
    arbitres();
  } else if (complete) {
    // In a complete team document the present members are nested inside their team.
    r += std::string("  <Equipes>") + FIN;
    for (Alo* e : filtres) {
      EcrireObjetXML(e, o.base_tous, r, "    <Equipe", ">", carte_e, true, avant);
      std::vector<Alo*> membres;
      ajouter_membres(e, membres, true);
      for (Alo* m : membres)
        EcrireObjetXML(m, o.base_tous, r, "      <Tireur", "/>", carte_m, false, avant);
      r += std::string("    </Equipe>") + FIN;
    }
    r += std::string("  </Equipes>") + FIN;
    nombre = static_cast<int>(filtres.size());
    arbitres();
  } else {
    // In a team base all members, present or not, come first in one flat list, and the teams
    // follow without children.
    r += std::string("  <Tireurs>") + FIN;
    for (Alo* e : filtres) {
      std::vector<Alo*> membres;
      ajouter_membres(e, membres, false);
      // The link to the team is put in the closing text because the fencer's map has no entry for
      // it.
      const std::string fin =
          " Equipe=\"" + echapper_xml(AloToTexte(get_prop(e, sym_cle()))) + "\" />";
      for (Alo* m : membres)
        EcrireObjetXML(m, o.base_tous, r, "    <Tireur", fin, carte_t, true, avant);
    }
    r += std::string("  </Tireurs>") + FIN;
    arbitres();
    r += std::string("  <Equipes>") + FIN;
    for (Alo* e : filtres) {
      EcrireObjetXML(e, o.base_tous, r, "    <Equipe", ">", carte_e, true, avant);
      r += std::string("    </Equipe>") + FIN;
    }
    r += std::string("  </Equipes>") + FIN;
    nombre = static_cast<int>(filtres.size());
  }
  r += "  <!--    Generated by " + ident + "    -->" + FIN;
  if (complete) {
    // The Phases element is written even when no phase writer was given; it is then empty.
    r += std::string("  <Phases>") + FIN;
    if (phases) phases(r, o);
    r += std::string("  </Phases>") + FIN;
  }
  r += "</" + racine + ">" + FIN;
  return r;
}

namespace {
// Why the last write of the document failed (the system's reason, or what stopped the text).
std::string& derniere_raison_xml() {
  // Not cleared by a successful write, so it is meaningful only right after a failure.
  static std::string r;
  return r;
}
}  // namespace

// Returns 1 when the file is written and -1 on failure, with the reason kept for raison_echec_xml.
// The text is complete before the file is touched, so an error while building it leaves an
// existing file as it was.
int ecrire_xml_competition_vers(const std::string& chemin, const OptionsXml& o,
                                const EcrivainPhases& phases) {
  const bool avant = o.avant_2019 && o.prefixe.empty();
  std::string erreur;
  try {
    int nombre = 0;
    const std::string texte = document_xml_competition(o, phases, nombre);
    nombre_ecrits() = nombre;
    std::string raison;
    if (ecrire_fichier_sur(chemin, texte, &raison)) {
      // Success is logged only when the previous write in this format had failed, so regular
      // writes do not fill the journal.
      if (drapeau_erreur(avant)) journal_info("OK: XML");
      drapeau_erreur(avant) = false;
      return 1;
    }
    erreur = raison + " : " + chemin;
    derniere_raison_xml() = derniere_erreur_ecriture();
  } catch (const erreur_gene& e) {
    erreur = e.message();
    derniere_raison_xml() = e.message();
  }
  drapeau_erreur(avant) = true;
  erreur_console("ERROR: XML | " + erreur);
  journal_erreur("ERROR: XML | " + erreur);
  return -1;
}

const std::string& raison_echec_xml() { return derniere_raison_xml(); }

// Returns 1 when written, -1 when the write failed, and 0 when nothing was attempted: no
// competition, the fencer check refused, the folder is missing, or the user gave up.
int ecrire_xml_competition(const OptionsXml& o, const EcrivainPhases& phases) {
  Alo* c = competition_courante();
  if (!c) return 0;
  const bool avant = o.avant_2019 && o.prefixe.empty();
  // A base of a multi-competition table is written for one of its competitions, or all.
  OptionsXml choisies = o;
  if (!o.prefixe.empty() && mode_multi() && !consp(o.ensemble))
    choisies.id_multi = choisir_competition_multi();
  if (!services_poules().verifier_tireurs_fie(!o.etendu, !o.etendu && !avant, 0)) return 0;
  // A path stored on the competition is used without asking, not even before overwriting, and
  // gives no closing message; only its folder is checked. Otherwise the user chooses the file.
  const std::string cible = get_prop_texte(c, sym("path_swisstiming"));
  std::string chemin;
  if (!cible.empty()) {
    const std::string dossier = repertoire_de(cible);
    if (!dossier_existe(dossier)) {
      attention("Directory " + dossier + " is not accessible or does not exist");
      return 0;
    }
    chemin = cible;
  } else {
    const std::string dossier = fenetre_application().dossier_competition();
    chemin = choisir_fichier_enregistrement("XML", dossier, "", "xml");
    if (chemin.empty() || !confirmer_ecrasement(chemin)) return 0;
  }
  const int r = ecrire_xml_competition_vers(chemin, choisies, phases);
  if (r < 0) {
    dire_ecriture_impossible(chemin, derniere_raison_xml());
    return r;
  }
  if (cible.empty() && !o.base_tous) {
    // The support contact is the application's setting "adresse_support" (none by default).
    const std::string support = trim_espaces(option_texte("adresse_support"));
    information(message_nombre("il_y_a", table_competiteurs(), nombre_ecrits(), nullptr) + "\r\n" +
                texte("cas_pb_xml") + (support.empty() ? std::string() : " " + support));
  }
  return r;
}

// Gives each identifier once, trimmed, in order of first appearance: "A ", "B", an empty one and
// "A" give A and B.
std::vector<std::string> identifiants_competitions() {
  std::vector<std::string> r;
  Alo* l = liste_entites(table_competiteurs());
  for (Alo* e = l; consp(e); e = cdr(e)) {
    const std::string id = trim_espaces(AloToTexte(get_prop(car(e), StrToSym("idcompetition"))));
    if (!id.empty() && std::find(r.begin(), r.end(), id) == r.end()) r.push_back(id);
  }
  liberer_cellules(l);
  return r;
}

namespace {
ChoixCompetitionMulti& choix_competition_multi() {
  static ChoixCompetitionMulti c;
  return c;
}
}  // namespace

void installer_choix_competition_multi(ChoixCompetitionMulti choix) {
  // Noted before the move below, after which choix can no longer be relied on to tell whether a
  // function was given.
  noter_couture("installer_choix_competition_multi", static_cast<bool>(choix));
  choix_competition_multi() = std::move(choix);
}

// Registers the hook's storage while the program starts; the constant itself exists only for that
// effect. The storage is a static inside a function, so it is ready whatever the order of
// initialization.
[[maybe_unused]] const bool instantane_choix_competition_multi = enregistrer_instantane_couture(
    "installer_choix_competition_multi", instantane_stockage(&choix_competition_multi));

// With no chooser installed the answer is "tous", which ecrire_xml_competition stores as id_multi
// and which therefore also becomes the id in the root element.
std::string choisir_competition_multi() {
  if (!choix_competition_multi()) return "tous";
  return choix_competition_multi()(identifiants_competitions());
}

}  // namespace valdore
