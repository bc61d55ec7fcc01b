#pragma once

#include "platform/defaults/Repository.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace kairu {

// A developer editor of a stored map of texts: shown as indented JSON, saved back whole from edited text.
// The flag and experiment editors differ only in their messages.
class DictionaryEditorViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY isErrorChanged)

public:
    using Dictionary = QMap<QString, QString>;
    struct Messages
    {
        QString loaded;
        QString saved;
    };
    inline static const QString invalidJsonMessage = QStringLiteral("Error: Invalid JSON format");

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // Hidden while empty; red while isError, green otherwise.
    const QString& statusMessage() const { return m_statusMessage; }
    bool isError() const { return m_isError; }

    // Replaces the text with the stored map.
    void load();
    // Stores the text when it is one object of texts, replacing the stored map whole; the text stays as
    // typed.
    void save();

    // Indented JSON; "{}" when the map cannot be written as UTF-8 text.
    static QString convertDictionaryToString(const Dictionary& dictionary);
    // The map a text holds, or nothing when it is not UTF-8 JSON of one object whose values are all texts.
    static std::optional<Dictionary> parseDictionary(const QString& text);

Q_SIGNALS:
    void textChanged(const QString& text);
    void statusMessageChanged(const QString& statusMessage);
    void isErrorChanged(bool isError);

protected:
    DictionaryEditorViewModel(std::shared_ptr<Repository<Dictionary>> repository, Messages messages,
                              QObject* parent);
    const std::shared_ptr<Repository<Dictionary>>& repository() const { return m_repository; }

private:
    void report(const QString& message, bool isError);

    std::shared_ptr<Repository<Dictionary>> m_repository;
    Messages m_messages;
    QString m_text;
    QString m_statusMessage;
    bool m_isError = false;
};

} // namespace kairu
