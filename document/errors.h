// Error kinds raised by the document and its streams. The document catches
// nothing: these travel to whoever called it (in the editor, the
// application's error box).
#pragma once

#include <stdexcept>
#include <string>

namespace tandor {

// Base of every error the document raises; what() is the message shown.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened for reading: "Ne peut ouvrir le fichier %s".
class EFOpenError : public Exception {
public:
  explicit EFOpenError(const std::string& FileName);
};

// A file could not be created: "Ne peut créer le fichier %s".
class EFCreateError : public Exception {
public:
  explicit EFCreateError(const std::string& FileName);
};

// A read yielded fewer bytes than demanded: "Erreur de lecture du flux".
class EReadError : public Exception {
public:
  EReadError();
};

// A write took fewer bytes than given: "Erreur d'écriture dans le flux".
class EWriteError : public Exception {
public:
  EWriteError();

protected:
  explicit EWriteError(const std::string& Message);
};

// A file rewritten in place could not be written whole; its old bytes are
// kept in a copy, which the message names: "Erreur d'écriture dans le flux.
// L'ancien contenu du fichier est gardé dans %s".
class ESaveCopyKeptError : public EWriteError {
public:
  explicit ESaveCopyKeptError(const std::string& CopyName);
  const std::string& CopyName() const { return FCopyName; }

private:
  std::string FCopyName;
};

// An index outside the list: "Index liste hors bornes".
class EListError : public Exception {
public:
  EListError();
};

// An entry whose bits per pixel are not 1, 2, 4, 8, 16, 24 or 32.
class EBitCountError : public Exception {
public:
  EBitCountError(int EntryNumber, unsigned BitCount);
};

// An entry whose image cannot be read: "Entry N: <what is wrong>", N counted
// from 1.
class EImageError : public Exception {
public:
  EImageError(int EntryNumber, const std::string& What);
};

}  // namespace tandor
