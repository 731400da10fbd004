/*
 * Tells the web service what state the competition is in and settles identifier, title and dates
 * with it after a connection. calculer_etat_compe turns the formula's phase, step and round into a
 * state and a page, requete_etat makes them a query, and publier_etat_compe sends it through the
 * shared GET worker when it differs from the last one received. The query waits in en_vol_ and
 * moves to derniere_ only once the worker reports success. accorder_competition asks the operator
 * its questions first and posts the agreed title and dates last.
 */
#include "web/web_state.h"

#include "base/character_sets.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "services/network_services.h"
#include "services/web_requests.h"
#include "tables/table_model.h"
#include "web/about_info.h"
#include "web/response_stats.h"

#include <utility>

namespace valdore {

// ---- the state and page ----

namespace {

constexpr const char* GESTIONNAIRE_ETAT = "etat_compe";

Alo* prop(Alo* o, const char* k) { return get_prop(o, sym(k)); }

std::string page_competiteurs() { return est_individuelle() ? "tireurs.htm" : "equipes.htm"; }

// The page of the tables: the web-file entry of the first running active table.
std::string page_tableaux() {
  // Only the first running table is looked up, even if no entry covers it; the result is then
  // empty and the caller keeps its default page. The page is a string of its own, so the list can
  // be released before it is returned.
  Alo* entrees = liste_entites(sym("Fichier_web"));
  std::string page;
  for (Alo* nom : tableaux_actifs()) {
    if (etat_tableau(nom) != sym("en_cours")) continue;
    page = fichier_web_du_tableau(entrees, nom);
    break;
  }
  liberer_cellules(entrees);
  return page;
}

}  // namespace

std::string fichier_web_du_tableau(Alo* entrees, Alo* nom_tableau) {
  Alo* serie = nullptr;
  int taille = 0;
  decomposer_nom_tableau(nom_tableau, serie, taille);
  for (Alo* c = entrees; consp(c); c = cdr(c)) {
    Alo* e = car(c);
    Alo *s_depuis = nullptr, *s_jusqua = nullptr;
    int t_depuis = 0, t_jusqua = 0;
    decomposer_nom_tableau(StrToSym(trim_espaces(get_prop_texte(e, sym("depuis")))), s_depuis,
                           t_depuis);
    decomposer_nom_tableau(StrToSym(trim_espaces(get_prop_texte(e, sym("jusqua")))), s_jusqua,
                           t_jusqua);
    if (!s_depuis || !egal_souple_alo(s_depuis, serie)) continue;
    // Sizes go down from depuis to jusqua: an entry from 64 to 8 covers size 16, as 64 >= 16 and
    // 16 >= 8, but not size 4. The first entry that fits wins, and the series is compared with
    // that of depuis only.
    if (t_depuis >= taille && taille >= t_jusqua) return get_prop_texte(e, sym("fichier"));
  }
  return std::string();
}

EtatCompeWeb calculer_etat_compe() {
  Alo *phase = nullptr, *etape = nullptr;
  int n = 0;
  etat_formule(phase, etape, n);
  const bool constitution = etape == sym("constitution");
  const bool poules = phase == sym("poules"), tableaux = phase == sym("tableaux");
  // The competition is still being prepared when no phase is known, while the first pool round is
  // being formed, or while the tables are being formed and there are no pool rounds before them.
  const bool debut = !phase || phase == sym("debut") || (poules && n <= 1 && constitution) ||
                     (tableaux && nb_tours_poules() == 0 && constitution);
  EtatCompeWeb r{"vide", ""};
  // Without a single tireur the state stays "vide" and the page empty, whatever the phase.
  if (nb_entites(sym("tireur")) == 0) return r;
  r.page = page_competiteurs();
  if (debut) {
    r.etat = "preparation";
    return r;
  }
  r.etat = "en_cours";
  // While a later round is being formed, the page is the ranking after the previous one: round 2
  // in constitution gives claspoules1.htm, and once under way poules2.htm.
  if (poules)
    r.page = constitution && n > 1 ? "claspoules" + std::to_string(n - 1) + ".htm"
                                   : "poules" + std::to_string(n) + ".htm";
  else if (tableaux && constitution)
    r.page = "claspoules" + std::to_string(nb_tours_poules()) + ".htm";
  else if (tableaux) {
    // With no running table, or no web file for it, the competitors' page set above stays.
    const std::string p = page_tableaux();
    if (!p.empty()) r.page = p;
  } else if (phase == sym("termine"))
    r.page = "clasfinal.htm";
  return r;
}

// Both callbacks capture this object and stay registered in the worker, so it must live for as
// long as the worker can call them.
EtatWeb::EtatWeb(ConnexionWeb& connexion, RequeteGetHttp& get) : connexion_(connexion), get_(get) {
  // The answer is not read: reaching the service is what counts.
  get_.gestionnaires[GESTIONNAIRE_ETAT] = [this](const std::string&, const std::string&) {
    derniere_ = std::exchange(en_vol_, std::string());
  };
  // derniere_ is left as it was, so the next publication finds the query different and sends it
  // again.
  get_.echecs[GESTIONNAIRE_ETAT] = [this] { en_vol_.clear(); };
}

// The whole text also serves as the comparison key in publier_etat_compe: a change of name, delay
// or digest sends the state again, not only a change of state or page.
std::string EtatWeb::requete_etat(const EtatCompeWeb& e) {
  const EtatConnexionWeb& c = connexion_.etat();
  const auto v = [](const std::string& t) { return encoder_url(minuscules(trim_espaces(t))); };
  return "Organisme=" + v(c.organisation) + "&Event=" + v(c.evenement) +
         "&Compe=" + v(c.competition) + "&Etat=" + encoder_url(e.etat) +
         "&Page=" + encoder_url(e.page) + "&delai=" + std::to_string(delai_charge_serveur()) +
         "&pass=" + encoder_url(connexion_.digest());
}

void EtatWeb::publier_etat_compe() {
  if (!connexion_.HTTPhtmlEnvoi_actif()) return;
  // An ended GET is handed over first: the state it carried counts as sent only once the
  // service received it.
  get_.traiter_resultat_get();
  // A busy worker is no error: nothing is recorded, so a later call compares and sends again.
  if (get_.occupe()) return;
  const std::string q = requete_etat(calculer_etat_compe());
  if (q == derniere_) return;
  en_vol_ = q;
  get_.lancer(joindre_adresse(connexion_.url_prog_service(), requetes_web::etat_competition), q,
              GESTIONNAIRE_ETAT, "");
}

// ---- the pages opened in the browser ----

std::string EtatWeb::adresse_matchs(const std::string& langue) {
  const EtatConnexionWeb& c = connexion_.etat();
  return joindre_adresse(connexion_.url_prog_service(), "encours.php") +
         "?org=" + encoder_url(c.organisation) + "&event=" + encoder_url(c.evenement) +
         "&compe=" + encoder_url(c.competition) + "&lang=" + encoder_url(langue);
}

// Unlike adresse_matchs, this starts from url_service_web and spells its parameters Organisme,
// Event and Compe.
std::string EtatWeb::adresse_fichiers(const std::string& langue) {
  const EtatConnexionWeb& c = connexion_.etat();
  return joindre_adresse(connexion_.url_service_web(), requetes_web::page_index) +
         "?Organisme=" + encoder_url(c.organisation) + "&Event=" + encoder_url(c.evenement) +
         "&Compe=" + encoder_url(c.competition) + "&lang=" + encoder_url(langue);
}

std::string EtatWeb::adresse_statistiques(const std::string& langue) {
  return joindre_adresse(connexion_.url_prog_service(), requetes_web::page_statistiques) +
         "?IdCompe=" + encoder_url(connexion_.etat().id_brivo) + "&lang=" + encoder_url(langue);
}

std::string EtatWeb::adresse_application(bool assistant) {
  return joindre_adresse(connexion_.url_prog_service(), assistant
                                                            ? requetes_web::page_assistant
                                                            : requetes_web::page_application) +
         "?id=" + encoder_url(connexion_.etat().id_brivo);
}

// ---- title, dates and network identifier ----

namespace {

// A null or unknown value gives "-". F stands for feminin here and for fleuret in lettre_d_arme,
// so the two letters cannot be swapped.
std::string lettre_de_sexe(Alo* s) {
  return s == sym("feminin") ? "F" : s == sym("masculin") ? "M" : s == sym("mixte") ? "N" : "-";
}
std::string lettre_d_arme(Alo* a) {
  return a == sym("fleuret") ? "F" : a == sym("epee") ? "E" : a == sym("sabre") ? "S" : "-";
}

// The choice between two dates (the earlier first and proposed), OK only; A when equal.
Alo* choisir_date(const std::string& titre, Alo* a, Alo* b) {
  // No question is asked when b is not a date or equals a, nor when only b is a date. The result
  // can still be no date when neither is one.
  if (!est_date(b) || date_iso(a) == date_iso(b)) return a;
  if (!est_date(a)) return b;
  // ISO dates sort as text in time order. If a is the 12th and b the 10th of a month, b is listed
  // first and proposed, and choice 2 returns a.
  Alo* premier = date_iso(a) <= date_iso(b) ? a : b;
  Alo* second = premier == a ? b : a;
  int indice = 1;
  choix_ok(titre, date_avec_separateur(premier, '/') + "\r" + date_avec_separateur(second, '/'),
           indice);
  return indice == 2 ? second : premier;
}

}  // namespace

bool EtatWeb::proposer_id_reseau() {
  Alo* c = competition_courante();
  const std::string id = connexion_.etat().id_brivo;
  if (minuscules(get_prop_texte(c, sym("id_reseau"))) == minuscules(id)) return false;
  std::string q = texte_maj("prendre_idbrivo_pour_idreseau");
  bool defaut = true;
  if (services_reseau().competitions_annoncees()) {
    // Other computers follow this competition under its present identifier.
    const std::string coupe = q.substr(0, q.find('('));
    // The question is cut before its first parenthesis and repeated around the warning, and the
    // proposed answer becomes no.
    q = coupe + "\n" + texte("modif_id_reseau2") + "\n" + coupe;
    defaut = false;
  }
  if (!question(q, defaut)) return false;
  put_prop(c, StrToChaine(minuscules(id)), sym("id_reseau"));
  return true;
}

bool EtatWeb::accorder_titre_dates(Alo* r, std::string& titre) {
  Alo* c = competition_courante();
  bool change = false;
  // titre is what will be posted. It stays "idem" when the titles agree, when the operator
  // declines, or when the received title is taken; it becomes the local title only when that one
  // is chosen.
  titre = "idem";
  const std::string recu = trim_espaces(get_prop_texte(r, sym("TitreCompe")));
  const std::string local = trim_espaces(get_prop_texte(c, sym("titre_ligne")));
  if (recu != local && question(texte_maj("titres_differents") + ":\n   " + recu + "\n   " + local +
                                    "\n" + texte_maj("veut_meme_titre"),
                                true)) {
    int indice = 1;
    bool confirme = false;
    choix("&" + texte("titre"), recu + "\r" + local, indice, confirme);
    if (confirme && indice == 1) {
      put_prop(c, StrToChaine(recu), sym("titre_ligne"));
      change = true;
    } else if (confirme && indice == 2) {
      titre = local;
    }
  }
  Alo* date_recue = IsoToDate(get_prop_texte(r, sym("date")));
  Alo* fin_recue = IsoToDate(get_prop_texte(r, sym("dateFin")));
  // fin_recue may be redirected to the agreed start date below; this keeps the date that was read,
  // so that the right one is released at the end.
  Alo* fin_lue = fin_recue;
  Alo* date = choisir_date(texte_maj("date"), prop(c, "date"), date_recue);
  // choisir_date returns one of its two arguments, so comparing pointers is enough to see that the
  // local date was kept.
  if (date && date != prop(c, "date")) {
    put_prop(c, date, sym("date"));
    change = true;
  }
  // An end before the agreed start is raised to it: start on the 12th and end on the 10th give the
  // 12th. Both ends are corrected before the operator chooses between them.
  if (est_date(fin_recue) && date_iso(fin_recue) < date_iso(date)) fin_recue = date;
  if (est_date(prop(c, "dateFin")) && date_iso(prop(c, "dateFin")) < date_iso(date))
    put_prop(c, date, sym("dateFin"));
  Alo* fin = choisir_date(texte_maj("date") + ": " + date_avec_separateur(date, '/') + "\n\n" +
                              texte_maj("datefin") + ":",
                          prop(c, "dateFin"), fin_recue);
  if (fin && fin != prop(c, "dateFin")) {
    put_prop(c, fin, sym("dateFin"));
    change = true;
  }
  // The dates read and not stored go (a stored one has a holder and stays).
  liberer(date_recue);
  liberer(fin_lue);
  return change;
}

// The dates are read from the competition, so they must be settled before this call. An empty
// answer is taken as a failure and shown as a warning, with no second try.
void EtatWeb::poster_titre(const std::string& titre) {
  Alo* c = competition_courante();
  const std::vector<std::string> champs = {
      "IdBrivo=" + majuscules(connexion_.etat().id_brivo),
      "Date=" + doubler_apostrophes(date_iso(prop(c, "date"))),
      "DateFin=" + doubler_apostrophes(date_iso(prop(c, "dateFin"))),
      "sexe=" + lettre_de_sexe(prop(c, "sexe")),
      "arme=" + lettre_d_arme(prop(c, "arme")),
      std::string("indiv=") + (est_individuelle() ? "1" : "0"),
      "CompeTitle=" + doubler_apostrophes(titre),
      "encoding=" + encodage_http(),
      "pass=" + connexion_.digest()};
  const DateHeure debut = horloge().maintenant();
  const std::string r = PutDirect(
      joindre_adresse(connexion_.url_service_web(), requetes_web::titre_competition), champs);
  noter_temps_reponse("PutDirect", horloge().maintenant(), debut);
  if (r.empty()) attention("ERROR: " + masquer_secrets(requetes_web::titre_competition));
}

bool EtatWeb::accorder_competition(Alo* reponse) {
  if (!estPosteSeul() || connexion_.etat().id_brivo.empty() || !competition_courante())
    return false;
  bool change = proposer_id_reseau();
  std::string titre;
  // The call stands on the left of || so that it runs even when the identifier has already
  // changed; the other way round, the title and dates would be skipped.
  change = accorder_titre_dates(reponse, titre) || change;
  poster_titre(titre);
  return change;
}

}  // namespace valdore
