/*
 * Moves a map of texts between a repository and editable JSON text. Loading formats the stored map
 * into the text; saving parses the text strictly and writes only if the whole of it is valid. Both
 * end in report(), which sets the status line and its error flag.
 */
#include "app/growth/DictionaryEditorViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

namespace kairu {

DictionaryEditorViewModel::DictionaryEditorViewModel(std::shared_ptr<Repository<Dictionary>> repository,
                                                     Messages messages, QObject* parent)
    : QObject(parent), m_repository(std::move(repository)), m_messages(std::move(messages))
{
}

void DictionaryEditorViewModel::setText(const QString& text)
{
    // Stored before the signal, so a slot that calls text() sees the new value; setting the same
    // text again still notifies.
    m_text = text;
    Q_EMIT textChanged(m_text);
}

void DictionaryEditorViewModel::load()
{
    setText(convertDictionaryToString(m_repository->get()));
    report(m_messages.loaded, false);
}

void DictionaryEditorViewModel::save()
{
    const std::optional<Dictionary> parsed = parseDictionary(m_text);
    if (!parsed) {
        report(invalidJsonMessage, true);
        return;
    }
    // A refused save says why: the developer must not believe a flag is set that is not.
    if (const SaveResult saved = m_repository->save(*parsed); !saved) {
        report(QStringLiteral("Error: ") + saved.error().localizedDescription(), true);
        return;
    }
    report(m_messages.saved, false);
}

QString DictionaryEditorViewModel::convertDictionaryToString(const Dictionary& dictionary)
{
    QJsonObject object;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decode(bytes);
    return decode.hasError() ? QStringLiteral("{}") : text;
}

std::optional<DictionaryEditorViewModel::Dictionary>
DictionaryEditorViewModel::parseDictionary(const QString& text)
{
    // A lone surrogate has no UTF-8 form; replacing it would store something the developer did not type.
    QStringEncoder encode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encode(text);
    if (encode.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty text is a parse error, while {} is valid and gives an empty map, so saving it clears
    // the stored entries.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    Dictionary dictionary;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value of another type refuses the whole text: {"a": "true", "b": true} gives
        // nothing, not a map with only "a".
        if (!it.value().isString())
            return std::nullopt;
        dictionary.insert(it.key(), it.value().toString());
    }
    return dictionary;
}

void DictionaryEditorViewModel::report(const QString& message, bool isError)
{
    // The message is set and signalled before the flag, and both signals go out even when neither
    // value changed.
    m_statusMessage = message;
    Q_EMIT statusMessageChanged(m_statusMessage);
    m_isError = isError;
    Q_EMIT isErrorChanged(m_isError);
}

} // namespace kairu
