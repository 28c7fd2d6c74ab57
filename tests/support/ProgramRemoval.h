#pragma once
// Takes a program out of its pass for the scope, so that the stage using it
// is skipped (OcclusionPass::occlusionProgram(), say); puts it back on
// destruction.

#include <utility>

#include "framework/gl/GlslProg.h"

class ProgramRemoval {
public:
    explicit ProgramRemoval(reef::gl::GlslProg& slot) : slot_(slot), kept_(std::move(slot)) {
        slot_ = reef::gl::GlslProg();
    }
    ~ProgramRemoval() { slot_ = std::move(kept_); }
    ProgramRemoval(const ProgramRemoval&) = delete;
    ProgramRemoval& operator=(const ProgramRemoval&) = delete;

private:
    reef::gl::GlslProg& slot_;
    reef::gl::GlslProg kept_;
};
