/*
 * Adds the navigation data on the first run and keeps the returned id, where 0 means that nothing
 * is placed.
 */
#include "render/NavMeshDataBind.h"

#include "engine/scene/Transform.h"

namespace halvor {

void NavMeshDataBind::OnFirstRun() {
    if (!m_NavMeshData || m_Instance) return;
    m_Instance = engine::NavMesh::AddNavMeshData(m_NavMeshData, transform()->position(), transform()->rotation());
}

void NavMeshDataBind::OnDestroy() {
    if (m_Instance) engine::NavMesh::RemoveNavMeshData(m_Instance);
    m_Instance = 0;
}

} // namespace halvor
