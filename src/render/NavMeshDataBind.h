// Puts baked navigation data into the scene at its object's position and rotation, and takes it out
// again when the object goes, so agents stop finding paths over a map that is no longer there.
#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/navigation/NavMesh.h"

namespace halvor {

class NavMeshDataBind : public engine::Behaviour {
public:
    std::shared_ptr<engine::NavMeshData> m_NavMeshData;
    bool placed() const { return m_Instance != 0; }

protected:
    // The first run rather than the creation call: a script that adds the component sets the data
    // right after, before any frame.
    void OnFirstRun() override;
    void OnDestroy() override;

private:
    engine::NavMesh::InstanceId m_Instance = 0;
};

} // namespace halvor
