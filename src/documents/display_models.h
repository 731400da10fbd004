// Display models built from the document as it is shown: what the user adjusted in the
// document window (columns and their widths, selection, order, page format, titles,
// banners, page period, the options of the document type) becomes a new model object, saved
// as a model file of the document type's folder and then proposed again by the next save.
//
// The builders read the engine's current model and the formats of its class and return a new
// object (count 0) that the caller frees; nothing of the current model is shared with it
// except the atoms. enregistrer_modele_affichage asks the user through the interaction port
// and the dialogs service and reports its outcome; nothing here raises.
#pragma once

#include "lang/values.h"
#include "platform/http.h"

#include <string>
#include <vector>

namespace valdore {

class MoteurDocument;

// The keys of every saved model: type, base class, shown fields, widths, page format,
// selection and order, and the copied keys of the current model (period, titles when it has
// its own, banners). No per-type key and no adjustment.
Alo* construire_modele_affichage(MoteurDocument& m);
// The model of the document type (the common keys and that type's own), or nil for a type
// that is not saved as a display model.
Alo* construire_modele_type(MoteurDocument& m);
// Whether the document shown may be saved as a display model.
bool modele_enregistrable(const MoteurDocument& m);
// The save command (model-creator mode first offers the upload to the web service, then asks
// whether to save on this computer too): the folder of the type (created when missing), the column
// adjustment question, the save dialog, the overwrite question; the model file written whole and
// its name put under `modele` of the current model. False when nothing was written (cancelled,
// refused, no builder: "erreur", or a failed write, which is shown with the file's name).
bool enregistrer_modele_affichage(MoteurDocument& m);
// Writes the document's fields, widths, page format, selection and order into the current
// model, each only when it changed; whether the order changed.
bool memoriser_modele_affichage(MoteurDocument& m);

// The file name the save dialog's answer is written to: ".txt" added unless the name already
// ends with it (any case).
std::string chemin_modele_txt(const std::string& chemin);

// ---- upload to the web service (model-creator mode) ----

// The web name of a model: only the letters A-Z and a-z, the digits, "-" and "_" kept.
std::string nom_modele_web(const std::string& saisi);
// The address the upload goes to: an "http://" address that names no port is taken over
// HTTPS (so that the session can go with it); any other address as it stands.
std::string adresse_envoi_modele(const std::string& base);
// The form fields the service expects, in its order: System, Name, Title, Content (each
// single quote doubled) and encoding.
std::vector<ChampHttp> champs_envoi_modele(const std::string& systeme, const std::string& nom,
                                           const std::string& titre, const std::string& contenu,
                                           const std::string& codage);
// The delays and trusted authorities of the upload (a private service names its own
// authorities file here).
OptionsHttp& options_envoi_modele();
// The synchronous form post to base + "/prog/disp_save_model.php". The session of the web
// connection (empty: none) is sent as the header "Authorization: Bearer ..." over HTTPS only;
// over plain HTTP, or when it holds control characters, it is withheld and a console line
// says so.
ReponseHttp poster_modele_web(const std::string& base, const std::vector<ChampHttp>& champs,
                              const std::string& jeton);

}  // namespace valdore
