#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace kairu::bench {

// Points HOME and the XDG folders into `root`, so neither the user's data nor a running Kairu is reached.
inline void useFolders(QProcessEnvironment& environment, const QString& root)
{
    for (const char* folder : {"home", "config", "data", "cache", "state", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root + u"/runtime"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(u"HOME"_qs, root + u"/home"_qs);
    environment.insert(u"XDG_CONFIG_HOME"_qs, root + u"/config"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, root + u"/data"_qs);
    environment.insert(u"XDG_CACHE_HOME"_qs, root + u"/cache"_qs);
    environment.insert(u"XDG_STATE_HOME"_qs, root + u"/state"_qs);
    environment.insert(u"XDG_RUNTIME_DIR"_qs, root + u"/runtime"_qs);
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
}

// The same for this process.
inline void useFoldersHere(const QString& root)
{
    QProcessEnvironment environment;
    useFolders(environment, root);
    for (const QString& key : environment.keys())
        qputenv(key.toLocal8Bit().constData(), environment.value(key).toLocal8Bit());
}

} // namespace kairu::bench
