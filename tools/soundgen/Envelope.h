#pragma once

// Attack-decay-sustain-release envelope evaluated at a time, for a note held `gate` seconds.
// The level is zero again at gate + release, so every note has a finite tail.
class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release)
        : attack_(attack), decay_(decay), sustain_(sustain), release_(release)
    {
    }

    float at(float t, float gate) const;
    // Seconds until the note is silent.
    float length(float gate) const { return gate + release_; }

private:
    float held(float t) const;

    float attack_, decay_, sustain_, release_;
};
