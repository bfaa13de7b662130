#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// An answer to be given on the asking thread, later, and never once `context` is gone: the
// function returned may be called once, from any thread, with the result. It goes through an object
// of the asking thread made for the one answer.
template <typename T>
std::function<void(T)> AnswerLater(QObject* context, std::function<void(T)> answer) {
    auto* reply = new QObject;
    const QPointer<QObject> guard(context);
    return [reply, guard, answer = std::move(answer)](T result) {
        QMetaObject::invokeMethod(
            reply,
            [reply, guard, answer, result = std::move(result)] {
                reply->deleteLater();
                if (guard) answer(result);
            },
            Qt::QueuedConnection);
    };
}
