// The handling of the web service's answer to the connect request, on the main thread.
#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/code_page.h"
#include "web/web_connection.h"

namespace valdore {

namespace {

std::string prop(Alo* o, const char* cle) { return get_prop_texte(o, sym(cle)); }

std::string nom_symbole(Symbole* s) {
  if (!s) return "???";
  const std::string t = texte(s->nom);
  return t.empty() ? std::string("???") : t;
}

Symbole* sexe_de_lettre(const std::string& l) {
  const std::string m = minuscules(l);
  if (m == "f") return sym("feminin");
  if (m == "m") return sym("masculin");
  if (m == "n") return sym("mixte");
  return nullptr;
}

Symbole* arme_de_lettre(const std::string& l) {
  const std::string m = minuscules(l);
  if (m == "f") return sym("fleuret");
  if (m == "e") return sym("epee");
  if (m == "s") return sym("sabre");
  return nullptr;
}

std::string type_texte(bool individuelle) {
  return texte(individuelle ? "individuelle" : "par_equipes");
}

// The competitions of the event, at most six, then ".....".
std::string liste_competitions_evenement(Alo* lescompe) {
  // The heading gives the full length of the list, even when fewer competitions are listed below
  // it.
  std::string t =
      "L'\xE9v\xE9nement comporte " + std::to_string(longueur(lescompe)) + " comp\xE9titions :\n";
  int i = 0;
  for (Alo* l = lescompe; l; l = cdr(l)) {
    // The count rises before the test: with exactly six competitions no dots appear, and with
    // eight the seventh pass writes the dots and leaves the loop.
    if (++i > 6) {
      t += ".....\n";
      break;
    }
    Alo* c = car(l);
    t += prop(c, "Compe") + " : \"" + prop(c, "Titre") + "\" - " +
         nom_symbole(arme_de_lettre(prop(c, "arme"))) + " " +
         nom_symbole(sexe_de_lettre(prop(c, "sexe"))) + " " +
         type_texte(get_prop_entier(c, sym("EstIndividuelle")) == 1) + "\n";
  }
  return t;
}

// The line of a difference with the competition, and the proposed answer turned to no.
void difference(std::string& ligne, bool differe, const char* cle, const std::string& local,
                bool& oui) {
  // The proposed answer only ever goes from yes to no here, so one difference among the lines is
  // enough and a later matching line cannot turn it back.
  if (!differe) return;
  ligne += " >>>>> " + texte(cle) + " (" + local + ")";
  oui = false;
}

}  // namespace

// The confirmation of an accepted answer; true when the operator confirms.
bool ConnexionWeb::accepter_reponse(Alo* r) {
  // Builds one question out of the answer's fields, comparing weapon, sex, type and identifier
  // with the open competition. Differences do not refuse the connection: they are flagged in the
  // text and make "no" the proposed answer, and the operator decides.
  Alo* c = competition_courante();
  bool oui = true;
  std::string q = texte_maj("tournoi") + " : " + prop(r, "TitreEvent") + "\n" +
                  texte_maj("competition") + " : " + trim_espaces(prop(r, "TitreCompe")) + "\n" +
                  texte_maj("categorie") + " : " + prop(r, "categorie") + "\n" + texte_maj("date") +
                  " : " + prop(r, "date") + "\n";
  Symbole* arme = arme_de_lettre(prop(r, "arme"));
  Symbole* arme_locale = AloToSym(get_prop(c, sym("arme")));
  std::string l = texte_maj("arme") + " : " + nom_symbole(arme);
  // An unreadable weapon letter gives a null symbol, which is shown but not held against the local
  // weapon; the sex follows the same rule.
  difference(l, arme && arme != arme_locale, "arme_diff", nom_symbole(arme_locale), oui);
  q += l + "\n";
  Symbole* sexe = sexe_de_lettre(prop(r, "sexe"));
  Symbole* sexe_local = AloToSym(get_prop(c, sym("sexe")));
  l = texte_maj("sexe") + " : " + nom_symbole(sexe);
  difference(l, sexe && sexe != sexe_local, "sexe_diff", nom_symbole(sexe_local), oui);
  q += l + "\n";
  const bool indiv = get_prop_entier(r, sym("EstIndividuelle")) == 1;
  l = texte_maj("type_compe") + " : " + type_texte(indiv);
  difference(l, indiv != est_individuelle(), "type_diff", type_texte(est_individuelle()), oui);
  q += l + "\n";
  const std::string stocke = minuscules(prop(c, "id_brivo"));
  l = texte_maj("id_br") + " : " + etat_.id_brivo;
  // Both identifiers are in lower case by now, so a difference of case does not count. When either
  // is empty there is nothing to compare, as on a first connection.
  difference(l, !stocke.empty() && !etat_.id_brivo.empty() && stocke != etat_.id_brivo,
             "brivoID_diff", stocke, oui);
  q += l + "\n\n" + texte_maj("est_ce_ok");
  if (!question(q, oui)) return false;
  if (etat_.fichiers_permis && publier_index_redirection) publier_index_redirection();
  return true;
}

// Reads the answer left in etat_, translates its code into a dialog, and hands the outcome to
// terminer_connexion. Code 3 is the accepted answer; the other codes end in an error text.
void ConnexionWeb::traiter_reponse_hello() {
  etat_.reponse_en_traitement = true;
  etat_.reponse_prete = false;
  etat_.fichiers_permis = false;
  etat_.live_permis = false;
  bool accepte = false;
  bool changements = false;
  Alo* r = nullptr;
  std::string reponse, message;
  {
    // Both texts are copied under the lock and used after it is released, so that it is not held
    // while a dialog waits for the operator.
    std::lock_guard<std::mutex> g(verrou_reponse_);
    reponse = etat_.reponse;
    message = etat_.message_utilisateur;
  }
  try {
    std::string texte_confirmation;
    // The code stays -1 for an empty answer or one that is not an object; no branch below matches
    // it, and the plain "Erreur" text is used.
    int code = -1;
    if (!reponse.empty()) {
      r = StrToAloSur(utf8_en_ansi_si(reponse, false));
      code = est_objet(r) ? get_prop_entier(r, sym("no_reponse")) : -1;
      accepte = code == 3;
      etat_.fichiers_permis = accepte;
      etat_.id_brivo.clear();
      etat_.id_brivo_present = false;
    }
    if (accepte) {
      // The identifier is stored before the confirmation because accepter_reponse shows and
      // compares etat_.id_brivo, not the answer's own field.
      etat_.id_brivo = minuscules(prop(r, "idbrivo"));
      etat_.brivo_saisi = prop(r, "idbrivo");
      etat_.organisation = prop(r, "Organisme");
      etat_.evenement = prop(r, "Event");
      etat_.competition = prop(r, "Compe");
      etat_.id_brivo_present = !etat_.id_brivo.empty();
      journal_brivo_.ajouter(etat_.id_brivo.empty() ? std::string("VALDORE BRIVO: NO IDENTIFIER")
                                                    : "VALDORE BRIVO : " + etat_.id_brivo);
      etat_.live_permis = get_prop_entier(r, sym("live")) == 1;
      // "-" marks that there is no error to show; it also keeps the service's address from being
      // appended below.
      texte_confirmation = "-";
    } else if (code == 2) {
      texte_confirmation = texte("Erreur") + ", " + texte("pas_de_compe") + "\n\n" +
                           liste_competitions_evenement(get_prop(r, sym("LesCompe")));
    } else if (code == 1 || code == 0 || code == 8 || code == 5) {
      const char* cle = code == 1   ? "pas_event"
                        : code == 0 ? "pas_organisme"
                        : code == 8 ? "pas_de_compe"
                                    : "badpasswd";
      texte_confirmation = texte("Erreur") + ", " + texte(cle);
    }
    if (texte_confirmation.empty()) texte_confirmation = texte("Erreur");
    if (texte_confirmation != "-")
      texte_confirmation += "\n" + texte_maj("site_web") + ": " + url_service_web();
    // A transport message outranks the answer: even with code 3 the connection is then refused.
    if (!message.empty()) {
      attention("HTTP error, " + message);
      accepte = false;
    } else if (!accepte || texte_confirmation != "-") {
      attention(texte_confirmation);
      accepte = false;
    } else {
      accepte = accepter_reponse(r);
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("traiter_reponse_hello: ") + e.what());
    attention("ERROR reponse_hello_web 111");
  }
  // Called for a refusal too, since it also refreshes the display, saves the settings and lowers
  // reponse_en_traitement. The answer is freed only afterwards because accorder_competition still
  // reads it.
  terminer_connexion(accepte, changements, r);
  liberer(r);
}

void ConnexionWeb::terminer_connexion(bool accepte, bool changements, Alo* reponse) {
  try {
    if (accepte) {
      etat_.connecte = true;
      // The session takes the counter's value before the increment: with the counter at 4, this is
      // session 4 and the next one will be 5.
      etat_.no_connexion = etat_.compteur_connexions++;
      dvpt("no_session_http:=" + std::to_string(etat_.no_connexion));
      if (!HTTPbrivoEnvoi_actif()) journal_brivo_.ajouter("*** SENDING IS OFF ***");
      Alo* c = competition_courante();
      // The stored identifier is lower-cased for the comparison, so one that differs by case alone
      // is neither rewritten nor counted as a change.
      if (c && minuscules(prop(c, "id_brivo")) != etat_.id_brivo) {
        put_prop(c, StrToChaine(etat_.id_brivo), sym("id_brivo"));
        changements = true;
      }
      if (accorder_competition && est_objet(reponse) && accorder_competition(reponse))
        changements = true;
      if (changements) marquer_modifiee();
      if (connexion_ouverte) connexion_ouverte();
      // Without an identifier the connection is open but the data exchange is not started.
      if (etat_.id_brivo_present && demarrer_donnees) demarrer_donnees();
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("traiter_reponse_hello: ") + e.what());
    attention("ERROR reponse_hello_web 222");
  }
  // These steps stand outside the try block, so they run after a success, a refusal or an
  // exception; the processing flag falls last.
  if (rafraichir) rafraichir();
  enregistrer_parametres();
  etat_.reponse_en_traitement = false;
}

}  // namespace valdore
